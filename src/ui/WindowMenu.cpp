// The menu bar made from a window's menu table, its captions in the current
// language, and its items' names for the failure box.
#include "ui/WindowBase.h"

#include "ui/Controls.h"

namespace fw::ui {

void WindowBase::CreateMenuBar(std::span<const layout::MenuSpec> menu) {
    // The window owns the bar and its popups, and destroys them with itself.
    HMENU bar = CreateMenu();
    HMENU current = nullptr;
    UINT barPosition = 0;
    menu_.clear();
    for (const auto& spec : menu) {
        switch (spec.kind) {
        case layout::MenuKind::Popup:
            current = CreatePopupMenu();
            AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(current), L"");
            menu_.push_back({spec, bar, barPosition++});
            break;
        case layout::MenuKind::Item:
            AppendMenuW(current, MF_STRING, static_cast<UINT_PTR>(spec.id), L"");
            menu_.push_back({spec, current, static_cast<UINT>(spec.id)});
            break;
        case layout::MenuKind::Separator: AppendMenuW(current, MF_SEPARATOR, 0, nullptr); break;
        }
    }
    SetMenu(hwnd_, bar);
}

void WindowBase::ApplyMenuCaptions() {
    for (const auto& e : menu_) {
        if (e.spec.captionId == layout::kNoCaption) continue;
        Text caption = S(e.spec.captionId);
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_STRING;
        mii.dwTypeData = reinterpret_cast<wchar_t*>(caption.data());
        SetMenuItemInfoW(e.menu, e.item, e.spec.kind == layout::MenuKind::Popup, &mii);
    }
    if (!menu_.empty()) DrawMenuBar(hwnd_);
}

const char* WindowBase::MenuItemName(int commandId) const {
    for (const auto& e : menu_)
        if (e.spec.kind == layout::MenuKind::Item && e.spec.id == commandId) return e.spec.name;
    return nullptr;
}

}  // namespace fw::ui
