/*
 * Answers the runs commands from the stored run records and picks the rows that a new run takes
 * over from an earlier one. Showing a run and taking its rows both look the run up through FindRun
 * and then read its record, while the listing needs no id. A standard exception from the records
 * becomes a line on standard error, with a refused exit code or an empty result for the caller.
 */
#include "console/RunsCommand.h"

#include "console/OutputTable.h"
#include "console/Quoted.h"

namespace fw::console {
namespace {

// When this returns nothing, the reason is already on standard error, so callers just leave
// without a message of their own.
std::optional<ListedRun> FindRun(RunRecords& records, const Text& id, IConsole& console) {
    std::optional<ListedRun> run;
    try {
        run = records.Find(id);
    } catch (const std::exception& e) {
        console.Err(u"The run records cannot be read: " + AsAppError(e).Description() + u"\r\n");
        return std::nullopt;
    }
    if (!run)
        console.Err(EqualsNoCase(id, kLastRunId) ? Text(u"No run has left a record yet.\r\n")
                                                 : u"No run record has the id " + Quoted(id) + u".\r\n");
    return run;
}

}  // namespace

int RunsCommand(const Arguments& args, RunRecords& records, IConsole& console) {
    if (args.command == Command::RunsShow) {
        const std::optional<ListedRun> run = FindRun(records, args.runId, console);
        if (!run) return kExitRefused;
        try {
            const RunRecords::Rows rows = records.Read(*run);
            // The record as it stands and, for a run cut off, the rows it
            // never reached, with no outcome.
            Text text = RecordHeaderLine() + u"\r\n";
            for (const RecordRow& row : rows.recorded.rows) text += RecordLine(row) + u"\r\n";
            for (const RecordRow& row : rows.tickedNotRecorded) text += RecordLine(row) + u"\r\n";
            // Written in one piece once all rows are built, so a record that fails to read leaves
            // standard output empty.
            console.Out(text);
        } catch (const std::exception& e) {
            console.Err(u"The record of run " + Quoted(run->header.id) + u" cannot be read: " +
                        AsAppError(e).Description() + u"\r\n");
            return kExitRefused;
        }
        return kExitDone;
    }
    try {
        size_t unreadable = 0;
        std::vector<ListedRun> runs = records.List(&unreadable);
        // Only ever shortens: with --last 5, twelve runs become the first five that List gave,
        // while three runs stay three. Without the size test, resize would pad the list with blank
        // runs.
        if (args.last && runs.size() > static_cast<size_t>(*args.last)) runs.resize(static_cast<size_t>(*args.last));
        console.Out(RunListingText(runs));
        // Unreadable headers are reported but do not change the exit code, since the other runs
        // were listed.
        if (unreadable > 0)
            console.Err(ToDecimal(static_cast<int64_t>(unreadable)) + u" run header(s) in " + records.Folder() +
                        u" could not be read and are not listed.\r\n");
    } catch (const std::exception& e) {
        console.Err(u"The run records cannot be read: " + AsAppError(e).Description() + u"\r\n");
        return kExitRefused;
    }
    return kExitDone;
}

std::optional<std::vector<RecordRow>> RowsFromRun(const SourceArgument& source, RunRecords& records,
                                                  IConsole& console) {
    const std::optional<ListedRun> run = FindRun(records, source.fromRun, console);
    if (!run) return std::nullopt;
    // Checked before the record is read, because a run still going can add outcomes after the rows
    // were picked.
    if (run->shown == RunState::Running) {
        console.Err(u"Run " + Quoted(run->header.id) + u" is still running; its record is not complete.\r\n");
        return std::nullopt;
    }
    try {
        const RunRecords::Rows rows = records.Read(*run);
        return RowsToRunAgain(rows.recorded.rows, rows.tickedNotRecorded, source.notDone);
    } catch (const std::exception& e) {
        console.Err(u"The record of run " + Quoted(run->header.id) + u" cannot be read: " +
                    AsAppError(e).Description() + u"\r\n");
        return std::nullopt;
    }
}

}  // namespace fw::console
