#pragma once
// A run record's rows as a CSV file: UTF-8 with its byte-order mark (the
// console's --out form), CR LF after each line, fields quoted as the saved
// list quotes them. The header names the columns; its "Alias" makes the file
// a source for the CSV option, and Excel and Import-Csv open it as it is.
// The reader finds its columns by name, so a record saved again from a
// spreadsheet with its columns moved still reads; a last line without its
// line end (a write cut off by a kill) is not taken.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AppError.h"
#include "platform/Text.h"
#include "records/OutcomeWords.h"

namespace fw {

inline constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

struct RecordRow {
    Text alias;
    Text objectId;  // the identifier's text form, as the grid holds it
    Text extension;
    Text displayName;
    std::optional<Outcome> outcome;  // none: ticked for the run, not recorded yet
    std::optional<int32_t> error;    // the failure's number, when the row failed on one
    Text result;                     // the Result cell's text, in the language of the run
    Text time;                       // local time the row ended, "2026-12-18 02:00:03"

    friend bool operator==(const RecordRow&, const RecordRow&) = default;
};

// The header line without its line end.
Text RecordHeaderLine();
// One row without its line end.
Text RecordLine(const RecordRow& row);
// A whole file: the mark, the header and the rows.
std::string RecordFileBytes(const std::vector<RecordRow>& rows);

struct RecordRead {
    std::vector<RecordRow> rows;
    size_t unreadLines = 0;  // lines without an alias field, or cut off at the end
    bool cutAtEnd = false;   // the file ends inside a line
};

// Raises AppError (kErrInvalidArgument) when the header has no Alias column.
RecordRead ReadRecordRows(std::string_view bytes);

}  // namespace fw
