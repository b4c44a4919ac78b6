/*
 * Pure functions that turn what an add and a run came to into CSV text and one exit code, holding
 * no state.
 */
#include "console/OutputTable.h"

#include "selection/SavedList.h"

namespace fw::console {

Text RunLine(TextView alias, Outcome outcome, TextView result) {
    return CsvField(alias) + u"," + WordOf(outcome) + u"," + CsvField(result);
}

size_t CsvLinesWithoutRow(const AddOutcome& add) {
    if (!add.csvReport) return 0;
    return add.csvReport->missed.size() - add.csvReport->Count(CsvMiss::AlreadyInGrid);
}

// The first match wins: a refused or empty add outranks a stop, and a stop outranks failures, lost
// log lines or an unwritten output file.
int ExitCodeOf(const AddOutcome& add, const std::optional<WorkSummary>& run, bool outputWritten) {
    if (add.refusal || add.rowsAdded == 0) return kExitRefused;
    if (run) {
        if (run->stopped) return kExitStopped;
        if (!run->started) return kExitRefused;
    }
    const bool runShort = run && (run->Unsuccessful() > 0 || run->problems > 0 || run->lostLines > 0);
    if (runShort || CsvLinesWithoutRow(add) > 0 || !outputWritten) return kExitFailed;
    return kExitDone;
}

}  // namespace fw::console
