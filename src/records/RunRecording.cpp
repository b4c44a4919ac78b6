#include "records/RunRecording.h"

namespace fw {
namespace {

constexpr int kSelected = GridColumnOf(u"selected");
constexpr int kAlias = GridColumnOf(u"alias");
constexpr int kObjectId = GridColumnOf(u"objectid");
constexpr int kExtension = GridColumnOf(u"extension");
constexpr int kDisplayName = GridColumnOf(u"displayname");

}  // namespace

RecordRow RecordRowOf(const GridModel& grid, int row, RowResult result, const Text& text) {
    RecordRow out;
    try {
        out.alias = grid.Cell(row, kAlias);
        out.objectId = grid.Cell(row, kObjectId);
        out.extension = grid.Cell(row, kExtension);
        out.displayName = grid.Cell(row, kDisplayName);
    } catch (const std::exception&) {
        // A row that cannot be read is still recorded with what it gave.
    }
    if (result != RowResult::None) out.outcome = OutcomeOf(result);
    out.result = text;
    return out;
}

std::vector<RecordRow> TickedRecordRows(const GridModel& grid) {
    std::vector<RecordRow> rows;
    for (int row = 1; row < grid.Rows(); ++row) {
        bool ticked = true;
        try {
            ticked = grid.CheckState(row, kSelected) == kTicked;
        } catch (const std::exception&) {
        }
        if (ticked) rows.push_back(RecordRowOf(grid, row, RowResult::None, Text()));
    }
    return rows;
}

RunCounts CountsOf(const RunSummary& s) {
    return {.done = s.done, .failed = s.failed, .notFound = s.notFound, .notSubscriber = s.skipped,
            .notReached = s.notReached};
}

RunState StateOf(const RunSummary& s) {
    if (!s.started) return RunState::Refused;
    return s.stopped ? RunState::Stopped : RunState::Finished;
}

RecordSource RecordSourceOf(const SelectionInput& in, const SelectionLists& lists) {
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
    return {u"all", Text()};
}

RecordedRun::RecordedRun(const RecordPlace* place, std::function<void(const Text&)> problem, RunStart start,
                         IRowResults& inner, const GridModel& grid)
    : inner_(inner) {
    if (!place) return;
    recorder_.emplace(*place, std::move(problem));
    recorder_->Begin(std::move(start));
    recording_.emplace(inner, grid, *recorder_);
}

void RecordedRun::End(const RunSummary& summary, const Text& refusal) {
    if (recorder_) recorder_->End(StateOf(summary), CountsOf(summary), refusal);
}

void RecordingResults::SetResult(int row, RowResult result, Text text) {
    recorder_.Row(RecordRowOf(grid_, row, result, text));
    inner_.SetResult(row, result, std::move(text));
}

}  // namespace fw
