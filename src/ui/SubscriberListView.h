#pragma once
// The grid as the user sees it: an owner-data ListView with check boxes that
// shows the grid model's rows, hands clicks, check-box toggles and Space to
// the grid's operations, and shows what they change, with the count box and
// the buttons that depend on the rows.
#include <windows.h>
#include <commctrl.h>

#include <functional>

#include "selection/SubscriberGrid.h"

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
    };

    explicit SubscriberListView(GridModel& model) : model_(model), grid_(model, *this) {}

    SubscriberGrid& Grid() { return grid_; }

    // Sets the ListView's style and columns; `px` turns twips into pixels.
    void Attach(const Controls& controls, const std::function<int(int twips)>& px);
    // After a DPI change.
    void SetColumnWidths(const std::function<int(int twips)>& px) const;
    // The columns' headers from the string table: the shown ones to the
    // ListView, and all to the model's header row, which a saved list
    // writes as its first line.
    void SetHeaders(const std::function<Text(int id)>& text) const;
    // The parent's WM_NOTIFY; false for another control's.
    bool OnNotify(const NMHDR& hdr);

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

    GridModel& model_;
    SubscriberGrid grid_;
    Controls controls_{};
};

}  // namespace fw::ui
