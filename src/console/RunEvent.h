#pragma once
// The one Application-log event of a logout or resync run of the console
// program: its level and text, a pure function of what the run came to.
#include <optional>

#include "console/CommandLine.h"
#include "operations/BulkRun.h"
#include "platform/EventLog.h"
#include "selection/AddCommand.h"

namespace fw::console {

struct RunEvent {
    EventLevel level;
    Text text;
};

// The command as the event names it, such as: logout --cos "Staff" --lamps-off
Text CommandWords(const Arguments& args);

// Information when every subscriber was done, Warning with the counts when
// some were not (or Ctrl+C stopped the run), Error with the reason when the
// command was refused before any subscriber. `add` is absent when the
// refusal came before the add (start-up, arguments, rights); `refusal` is
// the text standard error was given for it.
RunEvent RunEventOf(const Arguments& args, int exitCode, const std::optional<AddOutcome>& add,
                    const std::optional<WorkSummary>& run, TextView refusal);

}  // namespace fw::console
