#pragma once
// What the console program writes besides the core's own texts and its
// output table: its usage and help, and the exit-code table.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/EventLog.h"
#include "platform/Text.h"

namespace fw::console {

// What each exit code means and the Application-log event that goes with
// it: the one table that --help, the README and the help page all give.
struct ExitCodeRow {
    int code;
    const char16_t* meaning;
    std::optional<EventLevel> event;  // none: no event at all
    const char16_t* eventDetail;      // after the level and its id
};
std::span<const ExitCodeRow> ExitCodeTable();

// "Warning (1001) with the counts", or "none".
Text EventCell(const ExitCodeRow& row);

Text UsageText();
Text HelpText();
Text VersionText();

// The one line standard error gets when the program runs without the
// rights the server needs.
Text NotElevatedText();

}  // namespace fw::console
