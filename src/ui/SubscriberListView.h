#pragma once
// The grid as the user sees it: an owner-data ListView with check boxes that
// draws the rows the grid's owner shows, in its order, and hands clicks,
// check-box toggles and Space (toggle a row), header clicks (sort) and typing
// (find) to the owner as requests; the user may drag its columns into
// another order and widen them, and it tells and takes that layout for the
// window to remember. It listens to the owner's changes and
// repaints once each, with the count box, the counts line and the buttons
// that depend on the rows; a run's rows, which change one by one as fast or
// as slowly as the server answers, are repainted together at most once a
// frame (FrameGate). Ctrl+C puts the shown rows on the clipboard.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <optional>

#include <vector>

#include "core/FrameGate.h"
#include "localize/StringTable.h"
#include "platform/Clock.h"
#include "selection/ColumnLayout.h"
#include "selection/SubscriberGrid.h"

namespace fw::ui {

class SubscriberListView : public IGridListener {
public:
    // The controls it drives, made by the window.
    struct Controls {
        HWND list;
        HWND usersInGrid;
        HWND logOut;
        HWND resync;
        HWND selectFailed;
        HWND counts = nullptr;  // the counts line; none: not shown
        HWND owner = nullptr;   // receives the frame's timer; none: rows repainted at once
    };

    // `frameTimerId`: the owner's timer that ends a frame with rows held.
    SubscriberListView(SubscriberGrid& grid, StringTable& strings, IClock& clock, UINT_PTR frameTimerId)
        : grid_(grid), strings_(strings), clock_(clock), frameTimerId_(frameTimerId) {}
    ~SubscriberListView() override { grid_.Listen(nullptr); }
    SubscriberListView(const SubscriberListView&) = delete;
    SubscriberListView& operator=(const SubscriberListView&) = delete;

    // Sets the ListView's style, columns and their order, and starts
    // listening to the grid; `px` turns twips into pixels.
    void Attach(const Controls& controls, const std::function<int(int twips)>& px);
    // After a DPI change: the widths as they are now (the user's own
    // included) scaled to the new DPI.
    void ScaleColumnWidths(int oldDpi, int newDpi) const;
    // The columns' order and widths as the user left them, the widths
    // measured at `dpi`; and a layout shown at `dpi`.
    ColumnLayout Columns(int dpi) const;
    void ShowColumns(const ColumnLayout& layout, int dpi) const;
    // The shown columns' headers, the counts line and the Result cells in
    // the current language.
    void ApplyLanguage();
    // The parent's WM_NOTIFY: the answer for the list's notifications that
    // have one, 0 for its others; none for another control's.
    std::optional<LRESULT> OnNotify(const NMHDR& hdr);

    // Ctrl+C: the shown rows, in the shown order, as text on the clipboard.
    void CopyShownRows() const;

    // IGridListener: one repaint a change; a row's result, once a frame.
    void OnGridChanged(const GridChanged& change) override;
    // The owner's WM_TIMER; false for another timer.
    bool OnTimer(UINT_PTR id);

private:
    void OnGetDispInfo(NMLVDISPINFOW& info) const;
    void OnClick(const NMITEMACTIVATE& click);
    void OnKeyDown(const NMLVKEYDOWN& key);
    void OnColumnClick(int subItem);
    LRESULT OnFindItem(const NMLVFINDITEMW& find) const;
    void ShowSortArrows() const;
    void ShowCounts() const;
    void ShowRows();
    void RepaintRow(int row) const;
    void RowChanged(int row);
    void RepaintHeldRows();
    void EndFrameTimer();

    SubscriberGrid& grid_;
    StringTable& strings_;
    IClock& clock_;
    UINT_PTR frameTimerId_;
    Controls controls_{};
    FrameGate frame_;
    std::vector<int> heldRows_;  // model rows changed since the frame's last repaint
    bool timerSet_ = false;
};

}  // namespace fw::ui
