#include "ui/WindowBase.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <exception>
#include <optional>

#include "localize/AccessKeys.h"
#include "localize/FerrowindResCONST.h"
#include "platform/AppError.h"
#include "ui/Controls.h"

namespace fw::ui {
namespace {

using layout::Kind;

constexpr int kDropDownListHeightTwips = 3000;  // the dropped part of a drop-down list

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

int ScreenDpi() {
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi > 0 ? dpi : 96;
}

// One failure box at a time: a failure that repeats for every message (a
// paint, say) would otherwise stack boxes without end.
bool gReportingFailure = false;

}  // namespace

int DpiOfWindow(HWND hwnd) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow && hwnd) {
        if (const UINT dpi = getDpiForWindow(hwnd); dpi > 0) return static_cast<int>(dpi);
    }
    return ScreenDpi();
}

WindowBase::~WindowBase() {
    if (hwnd_) DestroyWindow(hwnd_);
}

const WindowBase::AppliedName* WindowBase::NameOf(int index) const {
    if (index < 0 || index >= static_cast<int>(appliedNames_.size())) return nullptr;
    const AppliedName& n = appliedNames_[static_cast<size_t>(index)];
    return defs_[static_cast<size_t>(index)].nameId == layout::kNoName ? nullptr : &n;
}

HWND WindowBase::ControlAt(int index) const {
    return index >= 0 && index < static_cast<int>(controls_.size()) ? controls_[static_cast<size_t>(index)]
                                                                     : nullptr;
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

bool WindowBase::TranslateKeys(MSG& msg) {
    if (!hwnd_ || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
    if (accelerators_ && TranslateAcceleratorW(hwnd_, accelerators_.get(), &msg)) return true;
    if (MoveBetweenOptions(msg)) return true;
    return IsDialogMessageW(hwnd_, &msg) != FALSE;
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

int WindowBase::DefaultButtonId() const {
    if (const ControlDef* focused = DefOfControl(GetFocus());
        focused && (focused->kind == Kind::Button || focused->kind == Kind::Link))
        return ControlIdOf(focused->index);
    for (const auto& d : defs_)
        if (d.flags & layout::kDefaultButton) return ControlIdOf(d.index);
    return 0;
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

void WindowBase::CreateMenuBar(std::span<const layout::MenuSpec> menu) {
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

void WindowBase::ApplyLanguage() {
    SetFonts(languageId_ ? languageId_() : 0);
    SetWindowTextW(hwnd_, W(S(IDS_PROGRAM_TITLE)));
    for (const auto& d : defs_) {
        if (d.captionId == layout::kNoCaption) continue;
        if (d.flags & layout::kCueBanner) {
            Edit(ControlAt(d.index)).SetCueBanner(S(d.captionId));
        } else {
            SetControlText(d.index, S(d.captionId));
        }
    }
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
    ApplyNames();
    for (HWND c : controls_)
        if (c) RedrawWindow(c, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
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

void WindowBase::PlaceControls(const std::function<TwipsRect(int index)>& placeOf) const {
    HDWP defer = BeginDeferWindowPos(static_cast<int>(defs_.size()));
    for (const auto& c : defs_) {
        const TwipsRect t = placeOf(c.index);
        const int height = Px(c.kind == Kind::DropDown ? kDropDownListHeightTwips : t.height);
        if (defer)
            defer = DeferWindowPos(defer, ControlAt(c.index), nullptr, Px(t.left), Px(t.top), Px(t.width), height,
                                   SWP_NOZORDER | SWP_NOACTIVATE);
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
    const WindowSize least = rule(client, minimized);
    if (minimized) return false;
    if (least.width > client.width || least.height > client.height) {
        inResize_ = true;
        SizeClientTo(std::max(least.width, client.width), std::max(least.height, client.height));
        inResize_ = false;
    }
    return true;
}

void WindowBase::LimitClientTo(MINMAXINFO& info, WindowSize least) const {
    RECT r{0, 0, Px(least.width), Px(least.height)};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), GetMenu(hwnd_) != nullptr,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
    info.ptMinTrackSize.x = r.right - r.left;
    info.ptMinTrackSize.y = r.bottom - r.top;
}

void WindowBase::RunModal(const ModalArgs& args) {
    if (args.owner) EnableWindow(args.owner, FALSE);
    args.show();
    MSG msg;
    while (hwnd_ && args.open()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // for the main loop
            break;
        }
        if (got < 0) break;
        if (hwnd_ && args.dialogKeys() && TranslateKeys(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (args.owner) {
        EnableWindow(args.owner, TRUE);
        SetActiveWindow(args.owner);
    }
}

HFONT WindowBase::Fonts::For(uint32_t flags) const {
    if ((flags & layout::kBold) && bold) return bold.get();
    if ((flags & layout::kUnderline) && underline) return underline.get();
    return regular.get();
}

void WindowBase::SetFonts(int32_t languageId) {
    const LanguageFont choice = FontForLanguage(languageId);
    if (fonts_.regular && choice == language_ && fontDpi_ == dpi_) return;
    language_ = choice;
    ApplyFonts();
}

void WindowBase::ApplyFonts() {
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    LOGFONTW lf = ncm.lfMessageFont;
    // The layouts are measured for 8.25-point MS Sans Serif; the system's
    // message font (9-point Segoe UI on current Windows) is wider and cuts
    // captions short.
    lf.lfHeight = -MulDiv(layout::kDesignFontCentiPoints, dpi_, 7200);
    lf.lfWidth = 0;
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = FALSE;
    lf.lfCharSet = language_.charset;
    lstrcpynW(lf.lfFaceName, layout::kDesignFontFace, LF_FACESIZE);
    if (!language_.face.empty()) {
        const size_t n = std::min(language_.face.size(), static_cast<size_t>(LF_FACESIZE - 1));
        std::copy_n(reinterpret_cast<const wchar_t*>(language_.face.data()), n, lf.lfFaceName);
        lf.lfFaceName[n] = L'\0';
    }
    bool wantBold = false, wantUnderline = false;
    for (const auto& d : defs_) {
        wantBold = wantBold || (d.flags & layout::kBold);
        wantUnderline = wantUnderline || (d.flags & layout::kUnderline);
    }
    auto make = [&](bool bold, bool underline) {
        LOGFONTW v = lf;
        if (bold) v.lfWeight = FW_BOLD;
        v.lfUnderline = underline ? TRUE : FALSE;
        return UniqueFont(CreateFontIndirectW(&v));
    };
    Fonts fresh;
    fresh.regular = make(false, false);
    if (!fresh.regular) return;
    if (wantBold) fresh.bold = make(true, false);
    if (wantUnderline) fresh.underline = make(false, true);
    for (const auto& d : defs_) Control(ControlAt(d.index)).SetFont(fresh.For(d.flags));
    fonts_ = std::move(fresh);  // only now: the controls no longer use the old ones
    fontDpi_ = dpi_;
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
            for (const auto& e : menu_)
                if (e.spec.kind == layout::MenuKind::Item && e.spec.id == controlId)
                    return u"the menu command " + FromUtf8(e.spec.name);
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
