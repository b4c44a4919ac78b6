#pragma once
// The "Past runs" window's logic: the listed runs as rows of words in the
// current language, found and sorted as the grid's rows are; which rows of a
// chosen run go back into the grid; and the run's section of the run log as
// a file of its own (Notepad opens a file at its top and cannot be told an
// offset). The window only draws what this gives and forwards its clicks.
#include <cstdint>
#include <optional>
#include <vector>

#include "localize/FerrowindResCONST.h"
#include "localize/StringTable.h"
#include "platform/Collation.h"
#include "platform/Files.h"
#include "records/RunRecords.h"

namespace fw {

enum class PastRunColumn : uint8_t {
    Start, Action, Source, User, Machine, Done, Failed, NotFound, NotReached, Ended
};

struct PastRunColumnSpec {
    PastRunColumn column;
    int32_t headerId;
    int widthTwips;
    bool number;  // sorts as a number and is drawn to the right
};

// The list's columns in order.
inline constexpr PastRunColumnSpec kPastRunColumns[] = {
    {PastRunColumn::Start, IDS_PAST_COL_START, 1800, false},
    {PastRunColumn::Action, IDS_PAST_COL_ACTION, 1050, false},
    {PastRunColumn::Source, IDS_PAST_COL_SOURCE, 2100, false},
    {PastRunColumn::User, IDS_PAST_COL_USER, 1500, false},
    {PastRunColumn::Machine, IDS_PAST_COL_MACHINE, 1050, false},
    {PastRunColumn::Done, IDS_PAST_COL_DONE, 750, true},
    {PastRunColumn::Failed, IDS_PAST_COL_FAILED, 750, true},
    {PastRunColumn::NotFound, IDS_PAST_COL_NOT_FOUND, 900, true},
    {PastRunColumn::NotReached, IDS_PAST_COL_NOT_REACHED, 900, true},
    {PastRunColumn::Ended, IDS_PAST_COL_ENDED, 1050, false},
};

int32_t StateWordId(RunState state);
int32_t ActionWordId(RunAction action);

// A cell as the list shows it, in the current language. The source is its
// option's name and value as the console takes them ("cos Staff"), the
// start its local time ("2026-12-18 02:00:00"), a scheduled task's name
// follows the user.
Text PastRunCell(const ListedRun& run, PastRunColumn column, StringTable& strings);

// The runs as the list shows them: the listing's order (newest first) until
// a column is clicked; a column sorts ascending, again descending, again
// ascending, stably, numbers as numbers and the start by its time; the find
// text keeps the runs one of whose cells contains it in any letter case.
class PastRunsView {
public:
    PastRunsView(std::vector<ListedRun> runs, StringTable& strings, const ICollation& collation);

    // The words follow the language: after a switch the cells are made again.
    void Rewrite();
    void SetFilter(TextView text);
    void SortBy(PastRunColumn column);
    std::optional<PastRunColumn> SortColumn() const { return sortColumn_; }
    bool Descending() const { return descending_; }

    int Count() const { return static_cast<int>(shown_.size()); }
    int Total() const { return static_cast<int>(runs_.size()); }
    // The run at a line of the list; none for a line out of range.
    const ListedRun* At(int line) const;
    const Text& Cell(int line, PastRunColumn column) const;
    // The line that shows the run with this id; -1 when none does.
    int LineOf(TextView id) const;
    // Where the next run's section of the run log starts, after this run's:
    // the least offset above its own among every listed run; none when it
    // is the last section.
    std::optional<int64_t> NextLogOffset(const ListedRun& run) const;

private:
    void Apply();

    std::vector<ListedRun> runs_;
    StringTable& strings_;
    const ICollation& collation_;
    std::vector<std::vector<Text>> cells_;  // by run, by column
    std::vector<int> order_;                // run indexes in the sorted order
    std::vector<int> shown_;                // of those, the ones the filter keeps
    Text filter_;
    std::optional<PastRunColumn> sortColumn_;
    bool descending_ = false;
};

// Why a chosen run's rows cannot go back into the grid.
enum class LoadRefusal { StillRunning, NothingToLoad };

// The rows "Load into grid" adds: every row of the record, or only those not
// done (failed, not found, not a subscriber, not reached, and for a run cut
// off the ticked rows it never recorded), each subscriber once. Raises
// AppError when the record cannot be read.
struct RowsToLoad {
    std::vector<RecordRow> rows;
    std::optional<LoadRefusal> refusal;
};
RowsToLoad RowsOfRun(RunRecords& records, const ListedRun& run, bool notDoneOnly);

// The run's section of the run log, from its offset to the next run's (or
// the log's end), copied to "Ferrowind run <id>.log" in `folder`: the copy's
// path. None when the log no longer holds the section where the header says
// (no offset, a log cut shorter or begun again since). Raises AppError when
// the log cannot be read or the copy written.
std::optional<Text> CopyLogSection(IFiles& files, const Text& logPath, const ListedRun& run,
                                   std::optional<int64_t> nextOffset, const Text& folder);

}  // namespace fw
