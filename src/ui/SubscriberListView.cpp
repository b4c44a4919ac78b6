#include "ui/SubscriberListView.h"

#include <algorithm>
#include <array>

#include "selection/CopiedRows.h"
#include "selection/CountsText.h"
#include "ui/Controls.h"
#include "win32/Win32Clipboard.h"

namespace fw::ui {
namespace {

constexpr int kCheckColumn = kShownColumns[0];

const GridColumn& ShownColumn(int i) {
    return kGridColumns[static_cast<size_t>(kShownColumns[static_cast<size_t>(i)])];
}

}  // namespace

void SubscriberListView::Attach(const Controls& controls, const std::function<int(int twips)>& px) {
    controls_ = controls;
    const ListView lv(controls_.list);
    // The user may drag the columns into another order; the window remembers it.
    lv.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER |
                        LVS_EX_HEADERDRAGDROP);
    // Ticks live in the model: the ListView asks for them row by row.
    lv.SetCallbackMask(LVIS_STATEIMAGEMASK);
    for (int i = 0; i < kShownColumnCount; ++i) lv.InsertColumn(i, Text(), px(ShownColumn(i).widthTwips));
    lv.SetColumnOrder(DesignedColumnLayout().order);
    grid_.Listen(this);
}

ColumnLayout SubscriberListView::Columns(int dpi) const {
    const ListView lv(controls_.list);
    ColumnLayout layout = DesignedColumnLayout();
    if (!lv.GetColumnOrder(layout.order)) layout.order = DesignedColumnLayout().order;
    for (int i = 0; i < kShownColumnCount; ++i)
        layout.widths96[static_cast<size_t>(i)] = std::clamp(MulDiv(lv.ColumnWidth(i), 96, dpi), 0, kMaxColumnWidth96);
    return layout;
}

void SubscriberListView::ShowColumns(const ColumnLayout& layout, int dpi) const {
    const ListView lv(controls_.list);
    for (int i = 0; i < kShownColumnCount; ++i)
        lv.SetColumnWidth(i, MulDiv(layout.widths96[static_cast<size_t>(i)], dpi, 96));
    lv.SetColumnOrder(layout.order);
    InvalidateRect(controls_.list, nullptr, TRUE);
}

void SubscriberListView::ScaleColumnWidths(int oldDpi, int newDpi) const {
    if (oldDpi <= 0 || oldDpi == newDpi) return;
    const ListView lv(controls_.list);
    for (int i = 0; i < kShownColumnCount; ++i) lv.SetColumnWidth(i, MulDiv(lv.ColumnWidth(i), newDpi, oldDpi));
}

void SubscriberListView::ApplyLanguage() {
    const ListView lv(controls_.list);
    for (int i = 0; i < kShownColumnCount; ++i) lv.SetColumnTitle(i, ColumnHeader(kShownColumns[static_cast<size_t>(i)], strings_));
    ShowSortArrows();
    ShowRows();  // the Result cells' words
}

void SubscriberListView::OnGridChanged(const GridChanged& change) {
    if (change.rows) {
        const int rows = grid_.Model().RowCount();
        Control(controls_.usersInGrid).SetText(ToDecimal(rows));
        Control(controls_.logOut).Enable(rows > 0);
        Control(controls_.resync).Enable(rows > 0);
    }
    // A run's results as a whole (cleared, complete) decide "Select failed";
    // each row's own only repaints it.
    if (change.results && change.row == 0) Control(controls_.selectFailed).Enable(grid_.Model().HasResults());
    if (change.row != 0 && !change.rows && !change.shown) {
        if (change.ticks) {  // the user's own click: shown at once
            RepaintRow(change.row);
            ShowCounts();
        } else {
            RowChanged(change.row);
        }
        return;
    }
    if (change.shown) ShowSortArrows();
    ShowRows();
}

// A run's row: repainted now when a frame has passed since the last
// repaint, else held with the frame's others until the frame ends (the
// next row that finds it over, or the timer when no row comes).
void SubscriberListView::RowChanged(int row) {
    if (!controls_.owner) {
        RepaintRow(row);
        return;
    }
    heldRows_.push_back(row);
    if (frame_.Change(clock_.MonotonicSeconds())) {
        RepaintHeldRows();
        return;
    }
    if (!timerSet_) {
        const auto ms = static_cast<UINT>(kFrameSeconds * 1000.0 + 0.5);
        timerSet_ = SetTimer(controls_.owner, frameTimerId_, ms, nullptr) != 0;
        // No timer: the row is repainted now rather than perhaps never.
        if (!timerSet_) RepaintHeldRows();
    }
}

bool SubscriberListView::OnTimer(UINT_PTR id) {
    if (id != frameTimerId_) return false;
    if (frame_.TakeDue(clock_.MonotonicSeconds()) || !frame_.Holding()) {
        EndFrameTimer();
        RepaintHeldRows();
    }
    return true;
}

void SubscriberListView::EndFrameTimer() {
    if (!timerSet_) return;
    KillTimer(controls_.owner, frameTimerId_);
    timerSet_ = false;
}

// The held rows that are on the page, in one invalidation from the first
// to the last of them.
void SubscriberListView::RepaintHeldRows() {
    if (heldRows_.empty()) return;
    std::ranges::sort(heldRows_);
    const ShownRows& shown = grid_.Shown();
    const ListView lv(controls_.list);
    const int top = lv.TopIndex();
    const int last = std::min(top + lv.CountPerPage(), shown.Count() - 1);
    int first = -1, end = -1;
    for (int line = top; line <= last; ++line) {
        if (std::ranges::binary_search(heldRows_, shown.ModelRow(line))) {
            if (first < 0) first = line;
            end = line;
        }
    }
    heldRows_.clear();
    if (first >= 0) lv.RedrawItems(first, end);
}

// The item count is told only when it changed: telling it again costs the
// list its scroll bars' update and a paint of its own, and owner data needs
// no more than the invalidation to show the owner's new contents.
void SubscriberListView::ShowRows() {
    // Everything is repainted: no row needs its frame any more.
    heldRows_.clear();
    EndFrameTimer();
    frame_.Reset();
    const ListView lv(controls_.list);
    const int items = grid_.Shown().Count();
    if (lv.ItemCount() != items) lv.SetItemCount(items);
    lv.Invalidate();
    ShowCounts();
}

// A run repaints each row it has done; only a row on the page shown has
// anything to paint, and invalidating one is a round trip to the window
// system. A row scrolled into view later is drawn from the owner anyway.
void SubscriberListView::RepaintRow(int row) const {
    const ShownRows& shown = grid_.Shown();
    const ListView lv(controls_.list);
    const int top = lv.TopIndex();
    const int last = std::min(top + lv.CountPerPage(), shown.Count() - 1);
    for (int line = top; line <= last; ++line) {
        if (shown.ModelRow(line) == row) {
            lv.RedrawItems(line, line);
            return;
        }
    }
}

void SubscriberListView::ShowCounts() const {
    if (controls_.counts) Control(controls_.counts).SetText(CountsText(grid_.Shown().Counts(), strings_));
}

void SubscriberListView::OnGetDispInfo(NMLVDISPINFOW& info) const {
    LVITEMW& item = info.item;
    const GridModel& model = grid_.Model();
    const int row = grid_.Shown().ModelRow(item.iItem);
    if (row < 1 || row > model.RowCount() || item.iSubItem < 0 || item.iSubItem >= kShownColumnCount) return;
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const Text t = grid_.CellText(row, kShownColumns[static_cast<size_t>(item.iSubItem)]);
        const size_t n = std::min<size_t>(t.size(), static_cast<size_t>(item.cchTextMax - 1));
        std::copy_n(reinterpret_cast<const wchar_t*>(t.data()), n, item.pszText);
        item.pszText[n] = L'\0';
    }
    if (item.mask & LVIF_STATE) {
        item.state = INDEXTOSTATEIMAGEMASK(model.CheckState(row, kCheckColumn) == kTicked ? 2 : 1);
        item.stateMask = LVIS_STATEIMAGEMASK;
    }
}

void SubscriberListView::OnClick(const NMITEMACTIVATE& click) {
    const LVHITTESTINFO hit = ListView(controls_.list).HitTest(click.ptAction);
    const int row = grid_.Shown().ModelRow(hit.iItem);
    // The box toggles its row; the rest of a row is the click rule's.
    if (hit.flags & LVHT_ONITEMSTATEICON) {
        grid_.ToggleRow(row);
    } else if (hit.iSubItem >= 0 && hit.iSubItem < kShownColumnCount) {
        grid_.ClickCell(row, kShownColumns[static_cast<size_t>(hit.iSubItem)]);
    }
}

void SubscriberListView::OnKeyDown(const NMLVKEYDOWN& key) {
    if (key.wVKey != VK_SPACE) return;
    grid_.ToggleRow(grid_.Shown().ModelRow(ListView(controls_.list).FocusedItem()));
}

void SubscriberListView::CopyShownRows() const {
    std::array<int, kShownColumnCount - 1> cols{};  // the text columns, as the user sees them
    size_t n = 0;
    for (int listCol : Columns(96).order)
        if (listCol != 0) cols[n++] = kShownColumns[static_cast<size_t>(listCol)];
    PutTextOnClipboard(controls_.list, CopiedRowsText(grid_, grid_.Shown().Rows(), cols));
}

void SubscriberListView::OnColumnClick(int subItem) {
    if (subItem < 0 || subItem >= kShownColumnCount) return;
    grid_.SortBy(kShownColumns[static_cast<size_t>(subItem)]);
}

void SubscriberListView::ShowSortArrows() const {
    const ListView lv(controls_.list);
    for (int i = 0; i < kShownColumnCount; ++i) {
        const bool sorted = kShownColumns[static_cast<size_t>(i)] == grid_.Shown().SortColumn();
        lv.SetSortArrow(i, !sorted ? 0 : (grid_.Shown().Descending() ? HDF_SORTDOWN : HDF_SORTUP));
    }
}

// Typing in the list: the next line from the one asked whose sorted column
// starts with the typed text.
LRESULT SubscriberListView::OnFindItem(const NMLVFINDITEMW& find) const {
    if (!(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.lvfi.psz) return -1;
    const Text typed(reinterpret_cast<const char16_t*>(find.lvfi.psz));
    return grid_.Find(typed, find.iStart);
}

std::optional<LRESULT> SubscriberListView::OnNotify(const NMHDR& hdr) {
    if (hdr.hwndFrom != controls_.list) return std::nullopt;
    NMHDR* h = const_cast<NMHDR*>(&hdr);
    switch (hdr.code) {
    case LVN_GETDISPINFOW: OnGetDispInfo(*reinterpret_cast<NMLVDISPINFOW*>(h)); break;
    case NM_CLICK: OnClick(*reinterpret_cast<const NMITEMACTIVATE*>(h)); break;
    case LVN_KEYDOWN: OnKeyDown(*reinterpret_cast<const NMLVKEYDOWN*>(h)); break;
    case LVN_COLUMNCLICK: OnColumnClick(reinterpret_cast<const NMLISTVIEW*>(h)->iSubItem); break;
    case LVN_ODFINDITEMW: return OnFindItem(*reinterpret_cast<const NMLVFINDITEMW*>(h));
    }
    return 0;
}

}  // namespace fw::ui
