/*
 * Turns recorded runs into a list that can be filtered and sorted, and picks out a chosen run's
 * rows or log section. PastRunsView keeps the runs in place and works on indexes: Rewrite makes
 * the cell words, SortBy arranges order_, and Apply copies the indexes the filter keeps to shown_,
 * which At, Cell and LineOf read. A change to the words, order or filter must end in Apply, or the
 * lines show the old state. RowsOfRun and CopyLogSection work outside the view.
 */
#include "records/PastRuns.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "localize/StringTable.h"

namespace fw {
namespace {

// Every section of the run log begins with a blank line and a row of stars.
constexpr char kSectionStart[] = "\r\n***";

int64_t CountOf(const ListedRun& run, PastRunColumn column) {
    const RunCounts& c = run.header.counts;
    switch (column) {
        case PastRunColumn::Done: return c.done;
        case PastRunColumn::Failed: return c.failed;
        case PastRunColumn::NotFound: return c.notFound;
        case PastRunColumn::NotReached: return c.notReached;
        default: return 0;
    }
}

// Comparing the id's length before its text puts "-2" before "-10", which plain text order would
// reverse.
auto StartKey(const RunHeader& h) {
    // The id breaks a tie of one second: "-2" came after the plain id.
    return std::tuple(h.start.year, h.start.month, h.start.day, h.start.hour, h.start.minute, h.start.second,
                      h.id.size(), h.id);
}

// A cell's place in its row is the column's enum value, while Rewrite fills rows in
// kPastRunColumns order, so the two orders must stay the same.
constexpr size_t Index(PastRunColumn column) { return static_cast<size_t>(column); }

}  // namespace

int32_t StateWordId(RunState state) {
    switch (state) {
        case RunState::Running: return IDS_PAST_STATE_RUNNING;
        case RunState::Finished: return IDS_PAST_STATE_FINISHED;
        case RunState::Stopped: return IDS_PAST_STATE_STOPPED;
        case RunState::Refused: return IDS_PAST_STATE_REFUSED;
        case RunState::Interrupted: return IDS_PAST_STATE_INTERRUPTED;
    }
    return IDS_PAST_STATE_RUNNING;
}

int32_t ActionWordId(RunAction action) {
    return action == RunAction::Logout ? IDS_PAST_ACTION_LOGOUT : IDS_PAST_ACTION_RESYNC;
}

Text PastRunCell(const ListedRun& run, PastRunColumn column, StringTable& strings) {
    const RunHeader& h = run.header;
    switch (column) {
        case PastRunColumn::Start: return SheetTime(h.start);
        case PastRunColumn::Action: return strings.Load(ActionWordId(h.action));
        case PastRunColumn::Source: return h.sourceValue.empty() ? h.source : h.source + u" " + h.sourceValue;
        case PastRunColumn::User: return h.task.empty() ? h.user : h.user + u" (" + h.task + u")";
        case PastRunColumn::Machine: return h.machine;
        case PastRunColumn::Done:
        case PastRunColumn::Failed:
        case PastRunColumn::NotFound:
        case PastRunColumn::NotReached: return ToDecimal(CountOf(run, column));
        case PastRunColumn::Ended: return strings.Load(StateWordId(run.shown));
    }
    return Text();
}

PastRunsView::PastRunsView(std::vector<ListedRun> runs, StringTable& strings, const ICollation& collation)
    : runs_(std::move(runs)), strings_(strings), collation_(collation) {
    // order_ must list the runs before Rewrite, whose Apply walks it.
    order_.resize(runs_.size());
    std::iota(order_.begin(), order_.end(), 0);
    Rewrite();
}

void PastRunsView::Rewrite() {
    cells_.assign(runs_.size(), {});
    for (size_t i = 0; i < runs_.size(); ++i)
        for (const PastRunColumnSpec& c : kPastRunColumns)
            cells_[i].push_back(PastRunCell(runs_[i], c.column, strings_));
    // A text column's order may differ in the new words.
    if (sortColumn_) {
        // SortBy flips the direction when given the current column, so the column is cleared
        // first: one call then sorts ascending, and a second restores descending. Both values are
        // saved because these steps overwrite them.
        const bool descending = descending_;
        const PastRunColumn column = *sortColumn_;
        sortColumn_.reset();
        SortBy(column);
        if (descending) SortBy(column);
    }
    Apply();
}

void PastRunsView::SetFilter(TextView text) {
    filter_ = Text(text);
    Apply();
}

void PastRunsView::SortBy(PastRunColumn column) {
    descending_ = sortColumn_ == column ? !descending_ : false;
    sortColumn_ = column;
    // Each sort starts from the listing order, so runs that compare equal stay in that order
    // whatever column was sorted before.
    std::iota(order_.begin(), order_.end(), 0);
    const size_t col = Index(column);
    const auto less = [&](int a, int b) {
        const ListedRun &x = runs_[static_cast<size_t>(a)], &y = runs_[static_cast<size_t>(b)];
        switch (column) {
            case PastRunColumn::Start: return StartKey(x.header) < StartKey(y.header);
            case PastRunColumn::Done:
            case PastRunColumn::Failed:
            case PastRunColumn::NotFound:
            case PastRunColumn::NotReached: return CountOf(x, column) < CountOf(y, column);
            default:
                return collation_.Compare(cells_[static_cast<size_t>(a)][col], cells_[static_cast<size_t>(b)][col]) < 0;
        }
    };
    // Descending swaps the arguments rather than reversing the result: two runs with 5 failures
    // each keep their listing order in both directions.
    if (descending_)
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return less(b, a); });
    else
        std::stable_sort(order_.begin(), order_.end(), less);
    Apply();
}

void PastRunsView::Apply() {
    shown_.clear();
    // Blanks around the find text do not count, and a text of blanks alone filters nothing out.
    const Text needle = TrimBlanks(filter_);
    for (int run : order_) {
        if (!needle.empty()) {
            const auto& cells = cells_[static_cast<size_t>(run)];
            if (std::none_of(cells.begin(), cells.end(), [&](const Text& t) { return ContainsNoCase(t, needle); }))
                continue;
        }
        shown_.push_back(run);
    }
}

const ListedRun* PastRunsView::At(int line) const {
    if (line < 0 || line >= Count()) return nullptr;
    // shown_ turns the line into a run index. The pointer goes into runs_, so it must not outlive
    // the view.
    return &runs_[static_cast<size_t>(shown_[static_cast<size_t>(line)])];
}

const Text& PastRunsView::Cell(int line, PastRunColumn column) const {
    static const Text kNone;
    if (line < 0 || line >= Count()) return kNone;
    return cells_[static_cast<size_t>(shown_[static_cast<size_t>(line)])][Index(column)];
}

// Searches the shown lines only, so a run the filter hides gives -1 too.
int PastRunsView::LineOf(TextView id) const {
    for (int line = 0; line < Count(); ++line)
        if (EqualsNoCase(At(line)->header.id, id)) return line;
    return -1;
}

std::optional<int64_t> PastRunsView::NextLogOffset(const ListedRun& run) const {
    std::optional<int64_t> next;
    for (const ListedRun& other : runs_) {
        const int64_t at = other.header.logOffset;
        // With offsets 100, 500 and 900, the run at 100 gets 500 and the run at 900 gets none. The
        // runs need not be in offset order, and the filter plays no part.
        if (at > run.header.logOffset && (!next || at < *next)) next = at;
    }
    return next;
}

RowsToLoad RowsOfRun(RunRecords& records, const ListedRun& run, bool notDoneOnly) {
    RowsToLoad out;
    if (run.shown == RunState::Running) {
        out.refusal = LoadRefusal::StillRunning;
        return out;
    }
    const RunRecords::Rows rows = records.Read(run);
    out.rows = RowsToRunAgain(rows.recorded.rows, rows.tickedNotRecorded, notDoneOnly);
    if (out.rows.empty()) out.refusal = LoadRefusal::NothingToLoad;
    return out;
}

std::optional<Text> CopyLogSection(IFiles& files, const Text& logPath, const ListedRun& run,
                                   std::optional<int64_t> nextOffset, const Text& folder) {
    const int64_t from = run.header.logOffset;
    if (from < 0) return std::nullopt;
    const std::optional<int64_t> size = files.FileSize(logPath);
    if (size && *size <= from) return std::nullopt;
    // A section from 100 with the next at 500 is 400 bytes; -1 asks for the rest of the log when
    // no later offset is given.
    const int64_t count = nextOffset && *nextOffset > from ? *nextOffset - from : -1;
    const std::string section = files.ReadBytes(logPath, from, count);
    // A log begun again may have grown past the old offset, so its size alone proves nothing: the
    // bytes there must open a section.
    if (!section.starts_with(kSectionStart)) return std::nullopt;
    const Text path = folder + u"\\Ferrowind run " + run.header.id + u".log";
    files.WriteAllBytes(path, section);
    return path;
}

}  // namespace fw
