#pragma once
// The grid's operations: a subscriber becomes a row (with the duplicate
// test), the totals beside the grid, Select All, deSelect All, Clear Grid
// and the reactions to the user's clicks and edits. Logic only: what the
// window shows is reached through IGridView.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/Directory.h"
#include "selection/GridModel.h"

namespace fw {

// The window around the grid, as the grid's operations drive it.
class IGridView {
public:
    virtual ~IGridView() = default;
    // Show the model's rows and ticks as they are now (with redrawing off,
    // nothing is painted until it is switched on again).
    virtual void Repaint() = 0;
    // The grid's redraw switch: off while an add command fills the grid.
    virtual void SetRedraw(bool on) = 0;
    // One row's tick changed.
    virtual void RepaintRow(int row) = 0;
    virtual void SetUsersInGrid(const Text& text) = 0;  // txtUsersInGrid
    virtual void EnableLogOut(bool on) = 0;              // cmdLogOutUsers
    virtual void EnableResync(bool on) = 0;              // cmdResyncSubscribers
    virtual void EnableSelectFailed(bool on) = 0;        // cmdSelectFailed
};

// What a subscriber offered to the grid became.
enum class RowOffer { Added, Refused, AlreadyInGrid };

// Where a run records each row's outcome. Results are not ticks: recording
// them changes neither rows nor ticks.
class IRowResults {
public:
    virtual ~IRowResults() = default;
    virtual void ClearResults() = 0;  // before a run's rows
    virtual void SetResult(int row, RowResult result, Text text) = 0;
    virtual void ResultsComplete() = 0;  // after a run's rows
};

class SubscriberGrid : public IRowResults {
public:
    SubscriberGrid(GridModel& grid, IGridView& view) : grid_(grid), view_(view) {}

    GridModel& Model() { return grid_; }
    const GridModel& Model() const { return grid_; }

    // Adds a ticked row for the subscriber unless it is refused (kind 6 or
    // unreadable) or already listed. Never raises. `kind` is the kind the
    // caller has just read, so it is not asked again; without it the kind
    // is read here.
    RowOffer AddSubscriberRow(const Subscriber& subscriber, const CallHandler& callHandler,
                              std::optional<int16_t> kind = std::nullopt);
    void UpdateGridTotals();
    // The model's redraw switch and the window's, together.
    void SetRedraw(bool on);
    void Repaint() { view_.Repaint(); }
    // cmdSelectAll and cmdUnselectAll on the rows given (the window gives
    // the shown ones, which are all rows while no filter is active).
    void SelectAll(std::span<const int32_t> rows);
    // Every data row, in the order added.
    std::vector<int32_t> AllRows() const;
    void UnselectAll(std::span<const int32_t> rows);
    void ClearGrid();  // cmdClearGrid
    // cmdSelectFailed: of the rows given, ticks exactly those whose last
    // result is a failure, so the next run retries only those.
    void SelectFailed(std::span<const int32_t> rows);

    // IRowResults
    void ClearResults() override;
    void SetResult(int row, RowResult result, Text text) override;
    void ResultsComplete() override;

    // A click in the grid, after the window made the clicked cell current:
    // a text cell of a data row inverts the row's tick.
    void OnClick();
    // The user asks to change a cell; true when the request is cancelled
    // (every cell but the check boxes is read-only).
    bool OnBeforeEdit(int row, int col);
    // The grid's own check-box editing (a click on the box, Space on a
    // focused row): asks OnBeforeEdit, then inverts the tick once.
    void ToggleByCheckBox(int row);
    // The two-argument notification: row 0, column 0 becomes current.
    void OnTwoArgumentNotification();

private:
    void SetTicks(std::span<const int32_t> rows, int state);
    void InvertTick(int row);  // state 1 becomes 0, any other 1
    void WriteCell(int row, TextView key, Text text);

    GridModel& grid_;
    IGridView& view_;
};

}  // namespace fw
