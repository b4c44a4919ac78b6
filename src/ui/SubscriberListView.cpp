#include "ui/SubscriberListView.h"

#include <algorithm>
#include <array>

#include "ui/Controls.h"

namespace fw::ui {
namespace {

// The ListView shows the model's shown columns, in model order: its column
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
}

void SubscriberListView::SetColumnWidths(const std::function<int(int twips)>& px) const {
    const ListView lv(controls_.list);
    for (int i = 0; i < kShownColumnCount; ++i) lv.SetColumnWidth(i, px(ShownColumn(i).widthTwips));
}

void SubscriberListView::SetHeaders(const std::function<Text(int id)>& text) const {
    const ListView lv(controls_.list);
    for (int col = 0, shown = 0; col < kGridColumnCount; ++col) {
        const GridColumn& c = kGridColumns[static_cast<size_t>(col)];
        const Text header = c.headerId != kNoHeaderId ? text(c.headerId) : Text(c.fixedHeader);
        model_.SetCell(0, col, header);
        if (c.shown) lv.SetColumnTitle(shown++, header);
    }
}

// The item count is told only when it changed: telling it again costs the
// list its scroll bars' update and a paint of its own, and owner data needs
// no more than the invalidation to show the model's new contents.
void SubscriberListView::Repaint() {
    const ListView lv(controls_.list);
    const int items = std::max(model_.Rows() - 1, 0);
    if (lv.ItemCount() != items) lv.SetItemCount(items);
    if (model_.Redraw()) lv.Invalidate();
}

void SubscriberListView::SetRedraw(bool on) { ListView(controls_.list).SetRedraw(on); }

// A run repaints each row it has done; only a row on the page shown has
// anything to paint, and invalidating one is a round trip to the window
// system. A row scrolled into view later is drawn from the model anyway.
void SubscriberListView::RepaintRow(int row) {
    if (row < 1) return;
    const ListView lv(controls_.list);
    if (lv.ItemOnPage(row - 1)) lv.RedrawItems(row - 1, row - 1);
}

void SubscriberListView::SetUsersInGrid(const Text& text) { Control(controls_.usersInGrid).SetText(text); }
void SubscriberListView::EnableLogOut(bool on) { Control(controls_.logOut).Enable(on); }
void SubscriberListView::EnableResync(bool on) { Control(controls_.resync).Enable(on); }
void SubscriberListView::EnableSelectFailed(bool on) { Control(controls_.selectFailed).Enable(on); }

void SubscriberListView::OnGetDispInfo(NMLVDISPINFOW& info) const {
    LVITEMW& item = info.item;
    const int row = item.iItem + 1;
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
    const int row = hit.iItem + 1;
    if (row < 1 || row >= model_.Rows()) return;
    // The box is the grid's own check-box editing; the rest of a row is the
    // click rule's.
    if (hit.flags & LVHT_ONITEMSTATEICON) {
        grid_.ToggleByCheckBox(row);
        return;
    }
    if (hit.iSubItem < 0 || hit.iSubItem >= kShownColumnCount) return;
    model_.SetCurrent(row, kShownColumns[static_cast<size_t>(hit.iSubItem)]);
    grid_.OnClick();
}

void SubscriberListView::OnKeyDown(const NMLVKEYDOWN& key) {
    if (key.wVKey != VK_SPACE) return;
    const int focused = ListView(controls_.list).FocusedItem();
    if (focused >= 0 && focused + 1 < model_.Rows()) grid_.ToggleByCheckBox(focused + 1);
}

bool SubscriberListView::OnNotify(const NMHDR& hdr) {
    if (hdr.hwndFrom != controls_.list) return false;
    NMHDR* h = const_cast<NMHDR*>(&hdr);
    switch (hdr.code) {
    case LVN_GETDISPINFOW: OnGetDispInfo(*reinterpret_cast<NMLVDISPINFOW*>(h)); break;
    case NM_CLICK: OnClick(*reinterpret_cast<const NMITEMACTIVATE*>(h)); break;
    case LVN_KEYDOWN: OnKeyDown(*reinterpret_cast<const NMLVKEYDOWN*>(h)); break;
    case LVN_COLUMNCLICK: grid_.OnTwoArgumentNotification(); break;
    }
    return true;
}

}  // namespace fw::ui
