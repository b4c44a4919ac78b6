#include "ui/WindowBase.h"

#include <exception>
#include <optional>

#include "platform/AppError.h"

namespace fw::ui {
namespace {

using layout::Kind;

// One failure box at a time: a failure that repeats for every message (a
// paint, say) would otherwise stack boxes without end.
bool gReportingFailure = false;

}  // namespace

WindowBase::~WindowBase() {
    if (hwnd_) DestroyWindow(hwnd_);
}

bool WindowBase::CreateBaseWindow(const WindowArgs& args) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(instance_, args.className, &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &WindowBase::WindowProc;
        wc.hInstance = instance_;
        if (args.iconId != 0) {
            wc.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(args.iconId));
            wc.hIconSm = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(args.iconId), IMAGE_ICON,
                                                       GetSystemMetrics(SM_CXSMICON),
                                                       GetSystemMetrics(SM_CYSMICON), 0));
        }
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(args.background + 1));
        wc.lpszClassName = args.className;
        if (!RegisterClassExW(&wc)) return false;
    }
    CreateWindowExW(args.exStyle, args.className, args.caption, args.style, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, args.owner, nullptr, instance_, this);
    if (!hwnd_) return false;
    background_ = args.background;
    dpi_ = DpiOfWindow(hwnd_);
    return true;
}

void WindowBase::SetHourglass(bool on) {
    hourglass_ = on;
    SetCursor(LoadCursorW(nullptr, on ? MAKEINTRESOURCEW(32514) : MAKEINTRESOURCEW(32512)));  // IDC_WAIT, IDC_ARROW
}

LRESULT WindowBase::DefaultHandling(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND:
        if (HIWORD(wp) == BN_CLICKED && lp != 0) {
            // Enforced here, not left to the buttons' own grouping: exactly
            // one option of the group is on whatever the keyboard order.
            if (const ControlDef* def = DefOfId(LOWORD(wp)); def && def->kind == Kind::Option) {
                CheckOption(def->index);
                return 0;
            }
        }
        break;
    case WM_NEXTDLGCTL:
        // What the dialog keys ask of a dialog; here for a label's access
        // key, which moves the focus to the control after the label.
        if (LOWORD(lp)) {
            SetFocus(reinterpret_cast<HWND>(wp));
        } else if (const HWND next = GetNextDlgTabItem(hwnd_, GetFocus(), wp != 0)) {
            SetFocus(next);
        }
        return 0;
    case DM_GETDEFID:
        if (const int id = DefaultButtonId()) return MAKELRESULT(id, DC_HASDEFID);
        return 0;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        if (const ControlDef* def = DefOfControl(item.hwndItem); def && def->kind == Kind::Link) {
            DrawLink(item);
            return TRUE;
        }
        break;
    }
    case WM_SETCURSOR:
        if (hourglass_) {
            SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // IDC_WAIT
            return TRUE;
        }
        break;
    case WM_DPICHANGED: {
        dpi_ = HIWORD(wp);
        ApplyFonts();
        const RECT* r = reinterpret_cast<const RECT*>(lp);
        SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        OnDpiChanged();
        return 0;
    }
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT CALLBACK WindowBase::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_NCCREATE) {
        self = static_cast<WindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->hwnd_ = hwnd;
    }
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_DESTROY) self->ClearNames();  // while the controls still exist
    const LRESULT result = self->Guarded(msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}

LRESULT WindowBase::Guarded(UINT msg, WPARAM wp, LPARAM lp) {
    // The barrier: no exception may unwind through the system's frames of
    // the message loop. The user learns what failed; the window goes on.
    std::optional<Text> failure;
    try {
        return HandleMessage(msg, wp, lp);
    } catch (...) {
        failure = CurrentFailureText();
    }
    if (msg == WM_PAINT) ValidateRect(hwnd_, nullptr);  // or the paint comes back at once
    if (!gReportingFailure) {
        gReportingFailure = true;
        boxes_.Show(u"Unexpected error in " + Describe(msg, wp, lp) + u": " + *failure, kProgramTitle,
                    MsgButtons::Ok);
        gReportingFailure = false;
    }
    if (msg == WM_NCCREATE) return FALSE;
    if (msg == WM_CREATE) return -1;
    return 0;
}

Text WindowBase::Describe(UINT msg, WPARAM wp, LPARAM lp) const {
    int controlId = -1;
    if (msg == WM_COMMAND) {
        controlId = LOWORD(wp);
        if (lp == 0) {
            if (const char* item = MenuItemName(controlId)) return u"the menu command " + FromUtf8(item);
        }
    } else if (msg == WM_NOTIFY && lp != 0) {
        controlId = static_cast<int>(reinterpret_cast<const NMHDR*>(lp)->idFrom);
    }
    if (const ControlDef* def = controlId >= 0 ? DefOfId(controlId) : nullptr)
        return FromUtf8(def->name);
    wchar_t number[16];
    wsprintfW(number, L"0x%04X", msg);
    return u"window message " + Text(reinterpret_cast<const char16_t*>(number));
}

}  // namespace fw::ui
