#include "ui/SubscriberListView.h"

#include <algorithm>
#include <array>

#include "selection/CopiedRows.h"
#include "selection/CountsText.h"
#include "ui/Controls.h"
#include "win32/Win32Clipboard.h"

namespace fw::ui {
namespace {

// The ListView holds the model's shown columns, in model order: its column
// i is model column kShownColumns[i], and its item column carries the check
// boxes.
constexpr int kShownColumnCount = static_cast<int>(
    std::count_if(kGridColumns.begin(), kGridColumns.end(), [](const GridColumn& c) { return c.shown; }));
constexpr std::array<int, kShownColumnCount> kShownColumns = [] {
    std::array<int, kShownColumnCount> shown{};
    size_t n = 0;
    for (int col = 0; col < kGridColumnCount; ++col)
        if (kGridColumns[static_cast<size_t>(col)].shown) shown[n++] = col;
    return shown;
}();
constexpr int kCheckColumn = kShownColumns[0];
static_assert(kGridColumns[kCheckColumn].checkBox, "the first shown column holds the check boxes");

constexpr int ListColumnOf(std::u16string_view key) {
    for (int i = 0; i < kShownColumnCount; ++i)
        if (key == kGridColumns[static_cast<size_t>(kShownColumns[static_cast<size_t>(i)])].key) return i;
    return -1;
}

// The order the user sees the columns in: the Result beside the alias, so
// that a run's outcome is in sight at the window's designed width. Only the
// display moves; the model, the saved list and the copy keep their order.
constexpr std::array<int, kShownColumnCount> kDisplayOrder = {
    ListColumnOf(u"selected"),  ListColumnOf(u"alias"),    ListColumnOf(u"result"),
    ListColumnOf(u"displayname"), ListColumnOf(u"firstname"), ListColumnOf(u"lastname"),
    ListColumnOf(u"extension"), ListColumnOf(u"homeserver"), ListColumnOf(u"cos"),
};
static_assert(std::ranges::none_of(kDisplayOrder, [](int c) { return c < 0; }));

const GridColumn& ShownColumn(int i) {
    return kGridColumns[static_cast<size_t>(kShownColumns[static_cast<size_t>(i)])];
}

}  // namespace

void SubscriberListView::Attach(const Controls& controls, const std::function<int(int twips)>& px) {
    controls_ = controls;
    const ListView lv(controls_.list);
    lv.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
    // Ticks live in the model: the ListView asks for them row by row.
    lv.SetCallbackMask(LVIS_STATEIMAGEMASK);
    for (int i = 0; i < kShownColumnCount; ++i) lv.InsertColumn(i, Text(), px(ShownColumn(i).widthTwips));
    lv.SetColumnOrder(kDisplayOrder);
    shown_.Follow();
}

void SubscriberListView::ScaleColumnWidths(int oldDpi, int newDpi) const {
    if (oldDpi <= 0 || oldDpi == newDpi) return;
    const ListView lv(controls_.list);
    for (int i = 0; i < kShownColumnCount; ++i) lv.SetColumnWidth(i, MulDiv(lv.ColumnWidth(i), newDpi, oldDpi));
}

void SubscriberListView::SetHeaders(const std::function<Text(int id)>& text) {
    const ListView lv(controls_.list);
    for (int col = 0, shown = 0; col < kGridColumnCount; ++col) {
        const GridColumn& c = kGridColumns[static_cast<size_t>(col)];
        const Text header = c.headerId != kNoHeaderId ? text(c.headerId) : Text(c.fixedHeader);
        model_.SetCell(0, col, header);
        if (c.shown) lv.SetColumnTitle(shown++, header);
    }
    ShowSortArrows();
    ShowCounts();
}

// The item count is told only when it changed: telling it again costs the
// list its scroll bars' update and a paint of its own, and owner data needs
// no more than the invalidation to show the model's new contents.
void SubscriberListView::Repaint() {
    shown_.Follow();
    ShowRows();
}

void SubscriberListView::ShowRows() {
    const ListView lv(controls_.list);
    const int items = shown_.Count();
    if (lv.ItemCount() != items) lv.SetItemCount(items);
    if (model_.Redraw()) {
        lv.Invalidate();
        ShowCounts();
    }
}

void SubscriberListView::SetFilter(RowFilter filter) {
    shown_.SetFilter(std::move(filter));
    ShowRows();
}

void SubscriberListView::TicksChanged() {
    shown_.Refilter();
    ShowRows();
}

void SubscriberListView::SetRedraw(bool on) { ListView(controls_.list).SetRedraw(on); }

// A run repaints each row it has done; only a row on the page shown has
// anything to paint, and invalidating one is a round trip to the window
// system. A row scrolled into view later is drawn from the model anyway.
void SubscriberListView::RepaintRow(int row) {
    if (row < 1) return;
    const ListView lv(controls_.list);
    const int top = lv.TopIndex();
    const int last = std::min(top + lv.CountPerPage(), shown_.Count() - 1);
    for (int line = top; line <= last; ++line) {
        if (shown_.ModelRow(line) == row) {
            lv.RedrawItems(line, line);
            return;
        }
    }
}

void SubscriberListView::SetUsersInGrid(const Text& text) { Control(controls_.usersInGrid).SetText(text); }
void SubscriberListView::EnableLogOut(bool on) { Control(controls_.logOut).Enable(on); }
void SubscriberListView::EnableResync(bool on) { Control(controls_.resync).Enable(on); }
void SubscriberListView::EnableSelectFailed(bool on) { Control(controls_.selectFailed).Enable(on); }

void SubscriberListView::ShowCounts() const {
    if (controls_.counts) Control(controls_.counts).SetText(CountsText(shown_.Counts(), strings_));
}

void SubscriberListView::OnGetDispInfo(NMLVDISPINFOW& info) const {
    LVITEMW& item = info.item;
    const int row = shown_.ModelRow(item.iItem);
    if (row < 1 || row >= model_.Rows() || item.iSubItem < 0 || item.iSubItem >= kShownColumnCount) return;
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const Text& t = model_.Cell(row, kShownColumns[static_cast<size_t>(item.iSubItem)]);
        const size_t n = std::min<size_t>(t.size(), static_cast<size_t>(item.cchTextMax - 1));
        std::copy_n(reinterpret_cast<const wchar_t*>(t.data()), n, item.pszText);
        item.pszText[n] = L'\0';
    }
    if (item.mask & LVIF_STATE) {
        item.state = INDEXTOSTATEIMAGEMASK(model_.CheckState(row, kCheckColumn) == kTicked ? 2 : 1);
        item.stateMask = LVIS_STATEIMAGEMASK;
    }
}

void SubscriberListView::OnClick(const NMITEMACTIVATE& click) {
    const LVHITTESTINFO hit = ListView(controls_.list).HitTest(click.ptAction);
    const int row = shown_.ModelRow(hit.iItem);
    if (row < 1 || row >= model_.Rows()) return;
    // The box is the grid's own check-box editing; the rest of a row is the
    // click rule's.
    if (hit.flags & LVHT_ONITEMSTATEICON) {
        grid_.ToggleByCheckBox(row);
    } else {
        if (hit.iSubItem < 0 || hit.iSubItem >= kShownColumnCount) return;
        model_.SetCurrent(row, kShownColumns[static_cast<size_t>(hit.iSubItem)]);
        grid_.OnClick();
    }
    ShowCounts();
}

void SubscriberListView::OnKeyDown(const NMLVKEYDOWN& key) {
    if (key.wVKey != VK_SPACE) return;
    const int row = shown_.ModelRow(ListView(controls_.list).FocusedItem());
    if (row >= 1 && row < model_.Rows()) {
        grid_.ToggleByCheckBox(row);
        ShowCounts();
    }
}

void SubscriberListView::CopyShownRows() const {
    std::array<int, kShownColumnCount - 1> cols{};  // the text columns, as the user sees them
    size_t n = 0;
    for (int listCol : kDisplayOrder)
        if (listCol != 0) cols[n++] = kShownColumns[static_cast<size_t>(listCol)];
    PutTextOnClipboard(controls_.list, CopiedRowsText(model_, shown_.Rows(), cols));
}

void SubscriberListView::OnColumnClick(int subItem) {
    grid_.OnTwoArgumentNotification();
    if (subItem < 0 || subItem >= kShownColumnCount) return;
    shown_.SortBy(kShownColumns[static_cast<size_t>(subItem)]);
    ShowSortArrows();
    ShowRows();
}

void SubscriberListView::ShowSortArrows() const {
    const ListView lv(controls_.list);
    for (int i = 0; i < kShownColumnCount; ++i) {
        const bool sorted = kShownColumns[static_cast<size_t>(i)] == shown_.SortColumn();
        lv.SetSortArrow(i, !sorted ? 0 : (shown_.Descending() ? HDF_SORTDOWN : HDF_SORTUP));
    }
}

// Typing in the list: the next line from the one asked whose sorted column
// starts with the typed text.
LRESULT SubscriberListView::OnFindItem(const NMLVFINDITEMW& find) const {
    if (!(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.lvfi.psz) return -1;
    const Text typed(reinterpret_cast<const char16_t*>(find.lvfi.psz));
    return shown_.FindPrefix(typed, find.iStart);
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
