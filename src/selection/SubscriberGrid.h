#pragma once
// The one owner of the grid's state: its rows and ticks (GridModel), the
// last run's results, which rows are shown and in which order (ShownRows),
// and the column model. Built at each composition root with the collation
// handed in. It says what changed through one small notice; the window
// listens and repaints once a change, the console listens to nothing. The
// list view only draws what this holds and hands the user's clicks and
// keys here as requests.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/Directory.h"
#include "localize/StringTable.h"
#include "platform/Collation.h"
#include "selection/GridModel.h"
#include "selection/ShownRows.h"

namespace fw {

// What a change touched. `row` names the one row whose tick or result
// changed alone; 0 when many rows may have.
struct GridChanged {
    bool rows = false;     // rows added, or the grid cleared
    bool ticks = false;
    bool results = false;  // a run's results (cleared, one more, or complete)
    bool shown = false;    // the shown set or its order
    int row = 0;

    bool Any() const { return rows || ticks || results || shown; }
};

class IGridListener {
public:
    virtual ~IGridListener() = default;
    virtual void OnGridChanged(const GridChanged& change) = 0;
};

// What a subscriber offered to the grid became.
enum class RowOffer { Added, Refused, AlreadyInGrid };

// Where a run records each row's outcome. Results are not ticks: recording
// them changes neither rows nor ticks.
class IRowResults {
public:
    virtual ~IRowResults() = default;
    virtual void ClearResults() = 0;  // before a run's rows
    virtual void SetResult(int row, RowResult result, ResultDetail detail) = 0;
    virtual void ResultsComplete() = 0;  // after a run's rows
};

class SubscriberGrid : public IRowResults {
public:
    // `rows`: rows laid out elsewhere (the benchmarks', the tests'); the
    // program starts empty.
    SubscriberGrid(const ICollation& collation, StringTable& strings, GridModel rows = {});
    SubscriberGrid(const SubscriberGrid&) = delete;
    SubscriberGrid& operator=(const SubscriberGrid&) = delete;

    // The one listener; none: changes are told to no one.
    void Listen(IGridListener* listener) { listener_ = listener; }

    const GridModel& Model() const { return model_; }
    // The shown rows, up to date with the rows the grid holds (an add
    // shows its rows only when it ends; see NoticesHeld).
    const ShownRows& Shown() const { return shown_; }
    StringTable& Strings() const { return strings_; }

    // A cell's text as the user reads it: the Result in the current language.
    Text CellText(int row, int col) const;
    Text ResultTextOf(int row) const;

    // While one lives, changes are gathered and told once when it ends; the
    // shown rows take in the rows added only then. The add command holds
    // one for its walk.
    class NoticesHeld {
    public:
        explicit NoticesHeld(SubscriberGrid& grid) : grid_(grid) { ++grid_.held_; }
        ~NoticesHeld() { grid_.Release(); }
        NoticesHeld(const NoticesHeld&) = delete;
        NoticesHeld& operator=(const NoticesHeld&) = delete;

    private:
        SubscriberGrid& grid_;
    };

    // Adds a ticked row for the subscriber unless it is refused (kind 6 or
    // unreadable) or already listed. Never raises. `kind` is the kind the
    // caller has just read, so it is not asked again; without it the kind
    // is read here.
    RowOffer AddSubscriberRow(const Subscriber& subscriber, const CallHandler& callHandler,
                              std::optional<int16_t> kind = std::nullopt);
    // cmdSelectAll and cmdUnselectAll on the rows given (the window gives
    // the shown ones, which are all rows while no filter is active).
    void SelectAll(std::span<const int32_t> rows);
    void UnselectAll(std::span<const int32_t> rows);
    // cmdSelectFailed: of the rows given, ticks exactly those whose last
    // result is a failure, so the next run retries only those.
    void SelectFailed(std::span<const int32_t> rows);
    // A row with the texts given, ticked or not: lists laid out elsewhere
    // (the benchmarks', the tests') come in this way.
    int AddRow(const Text& alias, const Text& objectIdText, bool ticked);
    // One row's tick, as a request.
    void SetTick(int row, bool ticked);
    // Every data row, in the order added.
    std::vector<int32_t> AllRows() const;
    void ClearGrid();  // cmdClearGrid

    // Requests from the list view. A click on a text cell of a row (not the
    // row number, not the box column) inverts the row's tick; the box and
    // Space invert it too.
    void ClickCell(int row, int col);
    void ToggleRow(int row);
    // Sorts by a model column (see ShownRows::SortBy).
    void SortBy(int col);
    // A sort as it was remembered, or kAddOrder (see ShownRows::SetSort).
    void SetSort(int col, bool descending);
    // The filter box's text and the Show choice.
    void SetFilter(RowFilter filter);
    // Typing in the list: the line found (see ShownRows::FindPrefix).
    int Find(TextView prefix, int from) const { return shown_.FindPrefix(prefix, from); }

    // IRowResults
    void ClearResults() override;
    void SetResult(int row, RowResult result, ResultDetail detail) override;
    void ResultsComplete() override;

private:
    void SetTicks(std::span<const int32_t> rows, int state);
    void WriteCell(int row, int col, Text text);
    void Tell(const GridChanged& change);
    void Release();

    StringTable& strings_;
    GridModel model_;
    ShownRows shown_;
    IGridListener* listener_ = nullptr;
    int held_ = 0;
    GridChanged pending_;
};

}  // namespace fw
