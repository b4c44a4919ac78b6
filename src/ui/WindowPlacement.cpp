// Twips to pixels at the window's own DPI, in one place: the controls'
// places, the client size, and the least size the resize rule allows.
#include "ui/WindowBase.h"

#include <algorithm>

namespace fw::ui {
namespace {

constexpr int kDropDownListHeightTwips = 3000;  // the dropped part of a drop-down list

int ScreenDpi() {
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi > 0 ? dpi : 96;
}

}  // namespace

int DpiOfWindow(HWND hwnd) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // Looked up by name once, since older Windows lacks the function and a direct import would
    // keep the program from starting there.
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow && hwnd) {
        if (const UINT dpi = getDpiForWindow(hwnd); dpi > 0) return static_cast<int>(dpi);
    }
    return ScreenDpi();
}

// Converts the far edges rather than the width and height, so controls that share an edge in twips
// share it in pixels too.
RECT WindowBase::PixelRect(const TwipsRect& r) const {
    return RECT{Px(r.left), Px(r.top), Px(r.left + r.width), Px(r.top + r.height)};
}

void WindowBase::PlaceControls(const std::function<TwipsRect(int index)>& placeOf) const {
    HDWP defer = BeginDeferWindowPos(static_cast<int>(defs_.size()));
    for (const auto& c : defs_) {
        TwipsRect t = placeOf(c.index);
        // Windows counts the opened list in a drop-down's height, so the table's height, such as
        // 315, would leave the list no room.
        if (c.kind == layout::Kind::DropDown) t.height = kDropDownListHeightTwips;
        const RECT r = PixelRect(t);
        if (defer)
            defer = DeferWindowPos(defer, ControlAt(c.index), nullptr, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (defer) EndDeferWindowPos(defer);
}

void WindowBase::SizeClientTo(int widthTwips, int heightTwips) const {
    RECT r{0, 0, Px(widthTwips), Px(heightTwips)};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), GetMenu(hwnd_) != nullptr,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool WindowBase::FollowResizeRule(const std::function<WindowSize(WindowSize client, bool minimized)>& rule) {
    if (inResize_) return false;
    const bool minimized = IsIconic(hwnd_) != FALSE;
    RECT cr;
    GetClientRect(hwnd_, &cr);
    const WindowSize client{ToTwips(cr.right), ToTwips(cr.bottom)};
    // Called for a minimized window too, so the rule sees that state, but its answer is then
    // unused.
    const WindowSize least = rule(client, minimized);
    if (minimized) return false;
    if (least.width > client.width || least.height > client.height) {
        // SetWindowPos sends WM_SIZE before it returns; the flag makes a call nested in it return
        // false at once.
        inResize_ = true;
        // Grows only the axis that is short: a client of 9000 x 7000 with a least of 9900 x 5415
        // becomes 9900 x 7000.
        SizeClientTo(std::max(least.width, client.width), std::max(least.height, client.height));
        inResize_ = false;
    }
    return true;
}

void WindowBase::LimitClientTo(MINMAXINFO& info, WindowSize least) const {
    RECT r{0, 0, Px(least.width), Px(least.height)};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), GetMenu(hwnd_) != nullptr,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
    // Windows reads the minimum track size as an outer size, so the frame is added to the least
    // client size.
    info.ptMinTrackSize.x = r.right - r.left;
    info.ptMinTrackSize.y = r.bottom - r.top;
}

}  // namespace fw::ui
