#pragma once
// What a CSV add read: the counts for the status line under the grid and,
// line by line, the aliases that gave no row. It adds to the CSV source's
// message boxes and changes none of them.
#include <cstddef>
#include <vector>

#include "localize/StringTable.h"
#include "platform/Text.h"
#include "selection/CsvAliasFile.h"

namespace fw {

// Why a data line's alias gave no row.
enum class CsvMiss {
    NotFound,       // the directory has no subscriber with that alias
    Ambiguous,      // more than one has it (a message of its own: CsvLineMessages)
    NotLoaded,      // it matched, but no subscriber came (a message of its own too)
    OtherServer,    // homed on another server
    NoCallHandler,  // without a call handler
    WrongKind,      // a kind the grid does not take
    AlreadyInGrid,  // its row is there already
    // Lines never looked up:
    NoAliasField,   // fewer fields than the alias column needs
    OpenQuote,      // a quote opened on the line is never closed
    Undecodable,    // the alias is not valid text in the file's encoding
};

struct CsvMissedLine {
    size_t line;  // in the file, from 1 (the header is line 1, or 2 after a "#TYPE" line)
    Text alias;   // empty for a line without an alias field or with an open quote
    CsvMiss why;
};

struct CsvReport {
    bool headerRefused = false;
    CsvFormat format;       // the encoding and separator the file was read with
    size_t linesRead = 0;   // data lines, the header not counted
    size_t rowsAdded = 0;
    std::vector<CsvMissedLine> missed;

    size_t Count(CsvMiss why) const;
    size_t Refused() const;  // not loaded, another server, no call handler, wrong kind
};

// The messages of the lines that each have one (an ambiguous alias, a
// subscriber that did not load), in the file's order: a box each in the
// window, a line each on the console's standard error.
std::vector<Text> CsvLineMessages(const CsvReport& report, StringTable& strings);

// The status line under the grid.
Text CsvStatusLine(const CsvReport& report, StringTable& strings);
// The listing behind "Details...": one line per missed alias with its line
// number, at most maxLines of them and then how many more there are.
Text CsvDetails(const CsvReport& report, StringTable& strings, size_t maxLines = 40);

}  // namespace fw
