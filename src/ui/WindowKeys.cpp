// The keyboard on a window (shortcut keys, the arrows between options, the
// dialog keys, Enter's button) and the names screen readers read for its
// controls.
#include "ui/WindowBase.h"

#include <algorithm>

#include "localize/AccessKeys.h"

namespace fw::ui {

using layout::Kind;

bool WindowBase::TranslateKeys(MSG& msg) {
    if (!hwnd_ || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
    if (accelerators_ && !FocusedControlWantsKey(msg) && TranslateAcceleratorW(hwnd_, accelerators_.get(), &msg))
        return true;
    if (MoveBetweenOptions(msg)) return true;
    return IsDialogMessageW(hwnd_, &msg) != FALSE;
}

// What the dialog keys ask of the control too: a control that wants a key
// for itself (Esc or Enter closing an open drop-down list) gets it.
bool WindowBase::FocusedControlWantsKey(MSG& msg) const {
    if (msg.message != WM_KEYDOWN || msg.hwnd == hwnd_) return false;
    return (SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)) & DLGC_WANTMESSAGE) != 0;
}

void WindowBase::CreateAccelerators(std::span<const layout::AcceleratorSpec> keys) {
    std::vector<ACCEL> table;
    for (const auto& k : keys) {
        BYTE virt = FVIRTKEY;
        if (k.modifiers & layout::kCtrl) virt |= FCONTROL;
        if (k.modifiers & layout::kShift) virt |= FSHIFT;
        if (k.modifiers & layout::kAlt) virt |= FALT;
        table.push_back({virt, static_cast<WORD>(k.key), static_cast<WORD>(k.command)});
    }
    accelerators_.reset(table.empty() ? nullptr : CreateAcceleratorTableW(table.data(), static_cast<int>(table.size())));
}

bool WindowBase::MoveBetweenOptions(const MSG& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    int step = 0;
    switch (msg.wParam) {
    case VK_DOWN:
    case VK_RIGHT: step = 1; break;
    case VK_UP:
    case VK_LEFT: step = -1; break;
    default: return false;
    }
    const ControlDef* from = DefOfControl(msg.hwnd);
    if (!from || from->kind != Kind::Option) return false;
    // The group in tab order, which is the screen's: the next one that can
    // be reached, round the ends.
    std::vector<const ControlDef*> group;
    for (const auto& d : defs_)
        if (d.kind == Kind::Option && d.parent == from->parent) group.push_back(&d);
    std::stable_sort(group.begin(), group.end(), [](const ControlDef* a, const ControlDef* b) { return a->tab < b->tab; });
    const auto at = std::find(group.begin(), group.end(), from);
    const int n = static_cast<int>(group.size());
    for (int k = 1; k < n; ++k) {
        const ControlDef* to = group[static_cast<size_t>(((at - group.begin()) + step * k % n + n) % n)];
        const HWND option = ControlAt(to->index);
        if (!IsWindowVisible(option) || !IsWindowEnabled(option)) continue;
        SetFocus(option);
        CheckOption(to->index);
        return true;
    }
    return true;  // a group of one: the key has nothing to do
}

int WindowBase::DefaultButtonId() const {
    if (const ControlDef* focused = DefOfControl(GetFocus());
        focused && (focused->kind == Kind::Button || focused->kind == Kind::Link))
        return ControlIdOf(focused->index);
    for (const auto& d : defs_)
        if (d.flags & layout::kDefaultButton) return ControlIdOf(d.index);
    return 0;
}

const WindowBase::AppliedName* WindowBase::NameOf(int index) const {
    if (index < 0 || index >= static_cast<int>(appliedNames_.size())) return nullptr;
    const AppliedName& n = appliedNames_[static_cast<size_t>(index)];
    return defs_[static_cast<size_t>(index)].nameId == layout::kNoName ? nullptr : &n;
}

void WindowBase::ApplyNames() {
    for (const auto& d : defs_) {
        if (d.nameId == layout::kNoName) continue;
        AppliedName& applied = appliedNames_[static_cast<size_t>(d.index)];
        applied.text = WithoutAccessKey(S(d.nameId));
        applied.taken = names_.Set(ControlAt(d.index), applied.text);
    }
}

void WindowBase::ClearNames() {
    for (const auto& d : defs_)
        if (d.nameId != layout::kNoName) names_.Clear(ControlAt(d.index));
}

}  // namespace fw::ui
