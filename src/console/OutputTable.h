#pragma once
// What a script reads from the console program: the runs' CSV header, the
// fixed English outcome words (records/OutcomeWords.h) beside the rows' results, and the exit code,
// a pure function of what the add and the run came to.
#include <optional>

#include "operations/BulkRun.h"
#include "records/OutcomeWords.h"
#include "selection/AddCommand.h"

namespace fw::console {

enum ExitCode : int {
    kExitDone = 0,     // every selected subscriber done, every CSV data line gave a row
    kExitFailed = 1,   // some subscriber failed, or a CSV line gave no row
    kExitRefused = 2,  // refused before any subscriber: a selection that matches nothing or was read only in part too
    kExitStopped = 3,  // stopped by Ctrl+C
};

// The runs' header line (without its line break).
inline constexpr char16_t kRunHeader[] = u"Alias,Outcome,Result";

// "alias,Outcome,result", the fields quoted as the saved list quotes them.
Text RunLine(TextView alias, Outcome outcome, TextView result);

// The whole command's exit code. `run` is absent for list and --whatif;
// `outputWritten` is false when the --out file could not be written.
int ExitCodeOf(const AddOutcome& add, const std::optional<WorkSummary>& run, bool outputWritten = true);

// CSV data lines that gave no row, a line already in the grid not counted:
// its subscriber is reached all the same.
size_t CsvLinesWithoutRow(const AddOutcome& add);

}  // namespace fw::console
