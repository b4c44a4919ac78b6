// Controls made from a window's layout table, the option groups among them,
// and links drawn as links.
#include "ui/WindowBase.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "ui/Controls.h"

namespace fw::ui {
namespace {

using layout::Kind;

struct WindowClassInfo {
    const wchar_t* cls;
    DWORD style;
    DWORD exStyle;
};

// Every control starts a keyboard group of its own, so the arrow keys do
// not wander between buttons; the options of a frame are grouped by the
// window instead (MoveBetweenOptions), since their input controls lie
// between them in tab order.
WindowClassInfo ClassFor(const ControlDef& c) {
    const DWORD tab = WS_TABSTOP;
    switch (c.kind) {
    case Kind::Frame: return {L"BUTTON", BS_GROUPBOX, 0};
    case Kind::Button:
        return {L"BUTTON", static_cast<DWORD>(((c.flags & layout::kDefaultButton) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | tab),
                0};
    case Kind::Link: return {L"BUTTON", BS_OWNERDRAW | tab, 0};
    // Only the option that is on is a tab stop (CheckOption moves it).
    case Kind::Option: return {L"BUTTON", BS_AUTORADIOBUTTON | ((c.flags & layout::kSelected) ? tab : 0u), 0};
    case Kind::CheckBox: return {L"BUTTON", BS_AUTOCHECKBOX | tab, 0};
    case Kind::TextBox:
        return {L"EDIT", ES_AUTOHSCROLL | tab | ((c.flags & layout::kReadOnly) ? ES_READONLY : 0u),
                WS_EX_CLIENTEDGE};
    case Kind::DropDown: return {L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | tab, 0};
    // A label's '&' marks an access key only where it labels the next
    // control; elsewhere it is text (a file name, say).
    case Kind::Label:
        return {L"STATIC",
                static_cast<DWORD>(((c.flags & layout::kRightAlign) ? SS_RIGHT : SS_LEFT) |
                                   ((c.flags & layout::kLabelsNext) ? 0 : SS_NOPREFIX)),
                0};
    case Kind::Picture: return {L"STATIC", SS_BITMAP, 0};
    case Kind::Grid:
        return {WC_LISTVIEWW, LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_SINGLESEL | tab,
                WS_EX_CLIENTEDGE};
    case Kind::Progress: return {PROGRESS_CLASSW, PBS_SMOOTH, 0};
    }
    return {L"STATIC", 0, 0};
}

}  // namespace

HWND WindowBase::ControlAt(int index) const {
    return index >= 0 && index < static_cast<int>(controls_.size()) ? controls_[static_cast<size_t>(index)]
                                                                     : nullptr;
}

void WindowBase::CreateControlsFrom(std::vector<ControlDef> defs, int firstControlId) {
    firstControlId_ = firstControlId;
    defs_ = std::move(defs);
    controls_.assign(defs_.size(), nullptr);
    appliedNames_.assign(defs_.size(), AppliedName{});
    auto create = [&](const ControlDef& c) {
        const WindowClassInfo info = ClassFor(c);
        DWORD style = WS_CHILD | info.style;
        if (!(c.flags & layout::kHidden)) style |= WS_VISIBLE;
        if (c.flags & layout::kDisabled) style |= WS_DISABLED;
        style |= WS_GROUP;
        HWND h = CreateWindowExW(info.exStyle, info.cls, L"", style, 0, 0, 10, 10, hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlIdOf(c.index))),
                                 instance_, nullptr);
        controls_[static_cast<size_t>(c.index)] = h;
        if (c.flags & layout::kMaxLen15) Edit_LimitText(h, 15);
        if (c.flags & layout::kSelected) Button(h).SetChecked(true);
    };
    // Creation order is the keyboard's: the dialog keys walk the controls
    // in the order they were made.
    std::vector<const ControlDef*> order;
    for (const auto& c : defs_) order.push_back(&c);
    std::stable_sort(order.begin(), order.end(), [](const ControlDef* a, const ControlDef* b) {
        const bool frameA = a->kind == Kind::Frame, frameB = b->kind == Kind::Frame;
        return frameA != frameB ? frameA : a->tab < b->tab;
    });
    for (const ControlDef* c : order) create(*c);
    ApplyFonts();
}

void WindowBase::SetControlText(int index, const Text& text) const { Control(ControlAt(index)).SetText(text); }

const ControlDef* WindowBase::DefOfId(int controlId) const {
    const int index = controlId - firstControlId_;
    return index >= 0 && index < static_cast<int>(defs_.size()) ? &defs_[static_cast<size_t>(index)] : nullptr;
}

const ControlDef* WindowBase::DefOfControl(HWND control) const {
    if (!control || GetParent(control) != hwnd_) return nullptr;
    const ControlDef* def = DefOfId(GetDlgCtrlID(control));
    return def && ControlAt(def->index) == control ? def : nullptr;
}

bool WindowBase::IsOption(int index) const {
    return index >= 0 && index < static_cast<int>(defs_.size()) &&
           defs_[static_cast<size_t>(index)].kind == Kind::Option;
}

void WindowBase::CheckOption(int index) const {
    if (!IsOption(index)) return;
    const int parent = defs_[static_cast<size_t>(index)].parent;
    for (const auto& d : defs_) {
        if (d.kind != Kind::Option || d.parent != parent) continue;
        const HWND option = ControlAt(d.index);
        const bool on = d.index == index;
        Button(option).SetChecked(on);
        // The group's one tab stop is the option that is on.
        const LONG_PTR style = GetWindowLongPtrW(option, GWL_STYLE);
        SetWindowLongPtrW(option, GWL_STYLE, on ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP)));
    }
}

void WindowBase::DrawLink(const DRAWITEMSTRUCT& item) const {
    // The system's colours only, so a high-contrast theme shows the link in
    // its own link colour on its own background.
    const HDC dc = item.hDC;
    FillRect(dc, &item.rcItem, GetSysColorBrush(background_));
    const Text text = Control(item.hwndItem).GetText();
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor((item.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_HOTLIGHT));
    const UINT format = DT_LEFT | DT_SINGLELINE | DT_VCENTER | ((item.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0u);
    RECT bounds = item.rcItem;
    DrawTextW(dc, W(text), -1, &bounds, format | DT_CALCRECT);
    bounds.top = item.rcItem.top;
    bounds.bottom = item.rcItem.bottom;
    bounds.right = std::min(bounds.right + 2, item.rcItem.right);
    RECT textRect = item.rcItem;
    textRect.left += 1;
    DrawTextW(dc, W(text), -1, &textRect, format);
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) DrawFocusRect(dc, &bounds);
    SelectObject(dc, old);
}

}  // namespace fw::ui
