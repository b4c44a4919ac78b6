#pragma once
// The grid as the user sees it: an owner-data ListView with check boxes that
// shows the rows the shown-rows view picks, in its order; hands clicks,
// check-box toggles and Space to the grid's operations, header clicks to the
// sort, typing to the find, Ctrl+C to the clipboard; and shows what they
// change, with the count box, the counts line and the buttons that depend on
// the rows.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <optional>

#include "localize/StringTable.h"
#include "selection/ShownRows.h"
#include "selection/SubscriberGrid.h"
#include "win32/Win32Collation.h"

namespace fw::ui {

class SubscriberListView : public IGridView {
public:
    // The controls it drives, made by the window.
    struct Controls {
        HWND list;
        HWND usersInGrid;
        HWND logOut;
        HWND resync;
        HWND selectFailed;
        HWND counts = nullptr;  // the counts line; none: not shown
    };

    SubscriberListView(GridModel& model, StringTable& strings)
        : model_(model), strings_(strings), grid_(model, *this), shown_(model, collation_) {}

    SubscriberGrid& Grid() { return grid_; }
    // The shown rows, with any rows the model gained since the last paint
    // (an add shows its rows only at its end).
    const ShownRows& Shown() {
        shown_.Follow();
        return shown_;
    }

    // Sets the ListView's style, columns and their order; `px` turns twips
    // into pixels.
    void Attach(const Controls& controls, const std::function<int(int twips)>& px);
    // After a DPI change: the widths as they are now (the user's own
    // included) scaled to the new DPI.
    void ScaleColumnWidths(int oldDpi, int newDpi) const;
    // The columns' headers from the string table: the shown ones to the
    // ListView, and all to the model's header row, which a saved list
    // writes as its first line. The counts line in the language too.
    void SetHeaders(const std::function<Text(int id)>& text);
    // The parent's WM_NOTIFY: the answer for the list's notifications that
    // have one, 0 for its others; none for another control's.
    std::optional<LRESULT> OnNotify(const NMHDR& hdr);

    // What the grid shows: the filter box's text and the Show choice.
    void SetFilter(RowFilter filter);
    // The ticks of many rows changed: the filter is asked again.
    void TicksChanged();
    // Ctrl+C: the shown rows, in the shown order, as text on the clipboard.
    void CopyShownRows() const;

    // IGridView
    void Repaint() override;
    void SetRedraw(bool on) override;
    void RepaintRow(int row) override;
    void SetUsersInGrid(const Text& text) override;
    void EnableLogOut(bool on) override;
    void EnableResync(bool on) override;
    void EnableSelectFailed(bool on) override;

private:
    void OnGetDispInfo(NMLVDISPINFOW& info) const;
    void OnClick(const NMITEMACTIVATE& click);
    void OnKeyDown(const NMLVKEYDOWN& key);
    void OnColumnClick(int subItem);
    LRESULT OnFindItem(const NMLVFINDITEMW& find) const;
    void ShowSortArrows() const;
    void ShowCounts() const;
    void ShowRows();

    GridModel& model_;
    StringTable& strings_;
    SubscriberGrid grid_;
    Win32Collation collation_;
    ShownRows shown_;
    Controls controls_{};
};

}  // namespace fw::ui
