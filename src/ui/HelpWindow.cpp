#include "ui/HelpWindow.h"

#include <algorithm>

#include "FerrowindRes.h"
#include "localize/FerrowindResCONST.h"
#include "support/HelpPage.h"
#include "ui/Controls.h"

namespace fw::ui {
namespace {

using namespace fw::helpwin;

constexpr wchar_t kClassName[] = L"FerrowindHelp";
constexpr int kFirstControlId = 100;

}  // namespace

HelpWindow::HelpWindow(HINSTANCE instance, Services services)
    : WindowBase(instance, services.boxes), services_(services) {}

HelpWindow::~HelpWindow() {
    // The control goes before its window.
    browser_.Destroy();
    if (Hwnd()) DestroyWindow(Hwnd());
}

RECT HelpWindow::PixelRect(TwipsRect r) const {
    return RECT{Px(r.left), Px(r.top), Px(r.left + r.width), Px(r.top + r.height)};
}

bool HelpWindow::Create(HWND owner) {
    owner_ = owner;
    if (!CreateBaseWindow({.className = kClassName, .iconId = IDI_FERROWIND, .owner = owner, .caption = L"Ferrowind"}))
        return false;
    CreateControls(kFallbackControls, kFirstControlId);
    const WindowSize client = ClientFromOuter(kDesignOuter);
    SizeClientTo(client.width, client.height);

    frmHelp_Auto_Init();
    const Text folder = services_.files.ProgramFolder();
    address_ = HelpAddress(folder);
    const bool host = services_.viewer == Viewer::Always ||
                      (services_.viewer == Viewer::WhenEngineAvailable && BrowserHost::HtmlEngineAvailable());
    if (host && browser_.Create(Hwnd(), PixelRect(kDesignBrowser))) {
        browser_.Navigate(address_);
    } else {
        ShowWindow(ControlAt(lblNoViewer), SW_SHOWNA);
        ShowWindow(ControlAt(cmdOpenInBrowser), SW_SHOWNA);
    }
    OnSize();
    return true;
}

void HelpWindow::ShowModal(HWND owner) {
    if (!Create(owner)) return;
    if (owner) EnableWindow(owner, FALSE);
    ShowWindow(Hwnd(), SW_SHOWDEFAULT);
    UpdateWindow(Hwnd());
    if (!HasBrowser()) SetFocus(ControlAt(cmdOpenInBrowser));
    MSG msg;
    while (Hwnd()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // for the main loop
            break;
        }
        if (got < 0) break;
        // The keyboard moves between the fallback's controls; the browser
        // takes its keys itself.
        if (!HasBrowser() && IsDialogMessageW(Hwnd(), &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (Hwnd()) DestroyWindow(Hwnd());
    if (owner) {
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
}

void HelpWindow::frmHelp_Auto_Init() {
    if (services_.languageId) SetFormFonts(services_.languageId());
    Control(Hwnd()).SetText(services_.strings.Load(IDS_PROGRAM_TITLE));
    SetCaptions(kFallbackControls, [&](int id) { return services_.strings.Load(id); });
}

void HelpWindow::OnSize() {
    if (inResize_ || !ControlAt(cmdOpenInBrowser)) return;
    const bool minimized = IsIconic(Hwnd()) != FALSE;
    RECT cr;
    GetClientRect(Hwnd(), &cr);
    const WindowSize client{ToTwips(cr.right), ToTwips(cr.bottom)};
    const WindowSize outer = OuterFromClient(client);
    const Placement p = ApplyResize(outer, minimized, browserPlace_);
    if (minimized) return;
    if (p.outer.width > outer.width || p.outer.height > outer.height) {
        const WindowSize want = ClientFromOuter(p.outer);
        inResize_ = true;
        SizeClientTo(std::max(want.width, client.width), std::max(want.height, client.height));
        inResize_ = false;
    }
    browserPlace_ = p.browser;
    Place();
}

void HelpWindow::Place() {
    browser_.Move(PixelRect(browserPlace_));
    PlaceControls([&](int index) { return FallbackPlace(static_cast<Id>(index), browserPlace_); });
}

void HelpWindow::OnMinMaxInfo(MINMAXINFO& info) const {
    const WindowSize least = ClientFromOuter(kMinOuter);
    RECT r{0, 0, Px(least.width), Px(least.height)};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(Hwnd(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(Hwnd(), GWL_EXSTYLE)));
    info.ptMinTrackSize.x = r.right - r.left;
    info.ptMinTrackSize.y = r.bottom - r.top;
}

void HelpWindow::OpenInBrowser() {
    const Text folder = services_.files.ProgramFolder();
    services_.process.OpenWebAddress(HelpFilePath(folder), folder);
}

LRESULT HelpWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SIZE: OnSize(); return 0;
    case WM_GETMINMAXINFO: OnMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lp)); return 0;
    case WM_COMMAND:
        if (HIWORD(wp) == BN_CLICKED && LOWORD(wp) == ControlIdOf(cmdOpenInBrowser)) {
            OpenInBrowser();
            return 0;
        }
        break;
    case WM_CLOSE:
        // The owner first, or the system activates some other program's
        // window when this one goes.
        if (owner_) EnableWindow(owner_, TRUE);
        browser_.Destroy();
        DestroyWindow(Hwnd());
        return 0;
    }
    return DefaultHandling(msg, wp, lp);
}

}  // namespace fw::ui
