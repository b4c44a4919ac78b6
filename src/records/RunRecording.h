#pragma once
// A run as its record sees it: the grid's ticked rows before it, each row's
// result as the run reports it, and its summary at the end. Both front ends
// put a RecordingResults between the run and the grid, so the run itself
// knows nothing of files.
#include <functional>
#include <vector>

#include "localize/StringTable.h"
#include "operations/BulkRun.h"
#include "records/RunRecorder.h"
#include "selection/AddCommand.h"

namespace fw {

// The rows a run over the grid will act on, in run order.
std::vector<RecordRow> TickedRecordRows(const GridModel& grid);
// One grid row with the result a run gave it, its words in the current
// language (the record keeps the language of the run).
RecordRow RecordRowOf(const GridModel& grid, int row, RowResult result, const ResultDetail& detail,
                      StringTable& strings);

RunCounts CountsOf(const WorkSummary& summary);
// finished, stopped, or refused when the rows never began.
RunState StateOf(const RunOutcome& outcome);

// Passes each result on to the grid and writes it to the record.
class RecordingResults : public IRowResults {
public:
    RecordingResults(IRowResults& inner, const GridModel& grid, RunRecorder& recorder, StringTable& strings)
        : inner_(inner), grid_(grid), recorder_(recorder), strings_(strings) {}
    void ClearResults() override { inner_.ClearResults(); }
    void SetResult(int row, RowResult result, ResultDetail detail) override;
    void ResultsComplete() override { inner_.ResultsComplete(); }

private:
    IRowResults& inner_;
    const GridModel& grid_;
    RunRecorder& recorder_;
    StringTable& strings_;
};

// A run's record from start to end, for a front end: Begin at
// construction, each result through Results(), End with the run's summary.
// Without a place (a program that keeps no records) the results pass
// straight through.
class RecordedRun {
public:
    RecordedRun(const RecordPlace* place, std::function<void(const Text&)> problem, RunStart start,
                IRowResults& inner, const GridModel& grid, StringTable& strings);
    IRowResults& Results() { return recording_ ? static_cast<IRowResults&>(*recording_) : inner_; }
    // The header's end; a refused run's reason in the current language.
    void End(const RunOutcome& outcome);
    bool Failed() const { return recorder_ && recorder_->Failed(); }

private:
    IRowResults& inner_;
    StringTable& strings_;
    std::optional<RunRecorder> recorder_;
    std::optional<RecordingResults> recording_;
};

// The header's source and its value for a selection made in the window or
// by the console's source options: "cos" and "Staff", "range" and
// "4100-4199", "csv" and the path, "run" and a record's id.
struct RecordSource {
    Text source;
    Text value;
};
RecordSource RecordSourceOf(const SelectionInput& input, const SelectionLists& lists);

}  // namespace fw
