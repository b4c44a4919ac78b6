/*
 * Joins a run to its record: it translates the grid's rows, the run's outcome and the chosen
 * selection into the record's own types. RecordedRun begins the recorder when it is built and
 * closes it in End. In between, RecordingResults stands in front of the real result receiver, so
 * each result set through it is recorded and then passed on.
 */
#include "records/RunRecording.h"

#include "operations/RunOutcomeText.h"
#include "selection/ResultText.h"

namespace fw {
namespace {

constexpr int kAlias = GridColumnOf(u"alias");
constexpr int kObjectId = GridColumnOf(u"objectid");
constexpr int kExtension = GridColumnOf(u"extension");
constexpr int kDisplayName = GridColumnOf(u"displayname");

}  // namespace

RecordRow RecordRowOf(const GridModel& grid, int row, RowResult result, const ResultDetail& detail,
                      StringTable& strings) {
    RecordRow out;
    try {
        // The cells are read one by one, so a throw keeps the fields already copied and leaves the
        // rest empty.
        out.alias = grid.Cell(row, kAlias);
        out.objectId = grid.Cell(row, kObjectId);
        out.extension = grid.Cell(row, kExtension);
        out.displayName = grid.Cell(row, kDisplayName);
    } catch (const std::exception&) {
        // A row that cannot be read is still recorded with what it gave.
    }
    // Without a result the row carries only who it is about, and its outcome stays unset.
    if (result == RowResult::None) return out;
    out.outcome = OutcomeOf(result);
    if (result == RowResult::Failed) out.error = detail.number;
    try {
        out.result = ResultText(result, detail, strings);
    } catch (const std::exception&) {
        // If the text in the run's language cannot be made, the failure's own description is kept
        // instead.
        out.result = detail.description;
    }
    return out;
}

std::vector<RecordRow> TickedRecordRows(const GridModel& grid) {
    std::vector<RecordRow> rows;
    rows.reserve(static_cast<size_t>(grid.TickedCount()));
    // Grid rows count from 1, so RowCount() itself is the last one. The rows come out in grid
    // order.
    for (int row = 1; row <= grid.RowCount(); ++row)
        if (grid.Ticked(row)) {
            RecordRow r;
            r.alias = grid.Cell(row, kAlias);
            r.objectId = grid.Cell(row, kObjectId);
            r.extension = grid.Cell(row, kExtension);
            r.displayName = grid.Cell(row, kDisplayName);
            rows.push_back(std::move(r));
        }
    return rows;
}

RunCounts CountsOf(const WorkSummary& s) {
    return {.done = s.done, .failed = s.failed, .notFound = s.notFound, .notSubscriber = s.skipped,
            .notReached = s.notReached};
}

RunState StateOf(const RunOutcome& outcome) {
    // Tested before the stop: a run that did not start counts as refused even with no refusal
    // given or with its summary marked stopped.
    if (outcome.refusal || !outcome.summary.started) return RunState::Refused;
    return outcome.summary.stopped ? RunState::Stopped : RunState::Finished;
}

RecordSource RecordSourceOf(const SelectionInput& in, const SelectionLists& lists) {
    // The entry is an index into the visible entries, not the whole list; -1 or an index past the
    // end gives an empty text. The sign is tested first, since -1 cast to size_t would be a huge
    // number.
    auto chosen = [](const BoundList& list, int entry) {
        return entry >= 0 && static_cast<size_t>(entry) < list.Visible().size()
                   ? list.Visible()[static_cast<size_t>(entry)].display
                   : Text();
    };
    switch (in.source) {
        case SelectionSource::ExtensionRange: return {u"range", in.rangeLow + u"-" + in.rangeHigh};
        case SelectionSource::DistributionList: return {u"list", chosen(lists.distributionLists, in.distributionList)};
        case SelectionSource::ClassOfService: return {u"cos", chosen(lists.classesOfService, in.classOfService)};
        case SelectionSource::Switch:
            return {u"switch", in.switchEntry >= 0 && static_cast<size_t>(in.switchEntry) < lists.switches.size()
                                   ? lists.switches[static_cast<size_t>(in.switchEntry)]
                                   : Text()};
        case SelectionSource::CsvFile: return {u"csv", in.csvPath};
        case SelectionSource::All: break;
    }
    // Reached for All and for a value that matches no case.
    return {u"all", Text()};
}

RecordedRun::RecordedRun(const RecordPlace* place, std::function<void(const Text&)> problem, RunStart start,
                         IRowResults& inner, const GridModel& grid, StringTable& strings)
    : inner_(inner), strings_(strings) {
    // Without a place nothing is recorded: recorder_ and recording_ stay empty, and End returns at
    // once.
    if (!place) return;
    recorder_.emplace(*place, std::move(problem));
    recorder_->Begin(std::move(start));
    // Built last, because it is handed the recorder, which must exist and have begun before a row
    // reaches it.
    recording_.emplace(inner, grid, *recorder_, strings);
}

void RecordedRun::End(const RunOutcome& outcome) {
    if (!recorder_) return;
    Text refusal;
    try {
        refusal = RunRefusalText(outcome, strings_);
    } catch (const std::exception&) {
    }
    recorder_->End(StateOf(outcome), CountsOf(outcome.summary), refusal);
}

void RecordingResults::SetResult(int row, RowResult result, ResultDetail detail) {
    // The record comes first: the next line moves detail away, and this way the row has been
    // handed to the recorder before inner_ hears of it.
    recorder_.Row(RecordRowOf(grid_, row, result, detail, strings_));
    inner_.SetResult(row, result, std::move(detail));
}

}  // namespace fw
