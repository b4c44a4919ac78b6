/*
 * Shows the help page in a modal window, either in the hosted browser control or, failing that, as
 * a note with a button that opens the page elsewhere. ShowModal calls Create, which picks the page
 * for the language, tries to host the browser and lays out the window, and then runs the modal
 * loop. Size and DPI changes both go to OnSize, which asks the resize rule for the browser's place
 * and has Place move everything to it. HasBrowser tells which of the two forms is in use.
 */
#include "ui/HelpWindow.h"

#include <optional>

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
    : WindowBase(instance, services.boxes, services.strings, services.languageId), services_(services) {}

HelpWindow::~HelpWindow() {
    // The control goes before its window.
    browser_.Destroy();
    if (Hwnd()) DestroyWindow(Hwnd());
}

bool HelpWindow::Create(HWND owner) {
    owner_ = owner;
    if (!CreateBaseWindow({.className = kClassName, .iconId = IDI_FERROWIND, .owner = owner, .caption = L"Ferrowind"}))
        return false;
    // The fallback controls are made in either case, since whether the browser can be had is known
    // only further down.
    CreateControls(kFallbackControls, kFirstControlId);
    const WindowSize client = ClientFromOuter(kDesignOuter);
    SizeClientTo(client.width, client.height);

    ApplyLanguage();
    const Text folder = services_.files.ProgramFolder();
    page_ = PageOfLanguage(folder);
    address_ = HelpAddress(folder, page_);
    const bool host = services_.viewer == Viewer::Always ||
                      (services_.viewer == Viewer::WhenEngineAvailable && BrowserHost::HtmlEngineAvailable());
    if (host && browser_.Create(Hwnd(), PixelRect(kDesignBrowser))) {
        browser_.Navigate(address_);
    } else {
        ShowWindow(ControlAt(lblNoViewer), SW_SHOWNA);
        ShowWindow(ControlAt(cmdOpenInBrowser), SW_SHOWNA);
    }
    // A size message handled before this point found no browser to move, so the layout is done
    // once more.
    OnSize();
    return true;
}

void HelpWindow::ShowModal(HWND owner) {
    if (!Create(owner)) return;
    RunModal({.owner = owner,
              .show =
                  [this] {
                      ShowWindow(Hwnd(), SW_SHOWDEFAULT);
                      UpdateWindow(Hwnd());
                      if (!HasBrowser()) SetFocus(ControlAt(cmdOpenInBrowser));
                  },
              // The keyboard moves between the fallback's controls; the
              // browser takes its keys itself.
              .dialogKeys = [this] { return !HasBrowser(); }});
    // WM_CLOSE destroys the window itself; this is for a loop that ended while the window still
    // stood.
    if (Hwnd()) DestroyWindow(Hwnd());
}

void HelpWindow::OnSize() {
    // Size messages can arrive while the window is being created, before its controls exist.
    if (!ControlAt(cmdOpenInBrowser)) return;
    std::optional<TwipsRect> browser;
    // ApplyResize works with the outer size, while the rule is followed in client sizes, so the
    // callback converts on the way in and back again on the way out.
    const bool place = FollowResizeRule([&](WindowSize client, bool minimized) {
        const Placement p = ApplyResize(OuterFromClient(client), minimized, browserPlace_);
        browser = p.browser;
        return ClientFromOuter(p.outer);
    });
    if (!place) return;
    // Reading `browser` relies on a true result meaning that the callback has run and filled it.
    browserPlace_ = *browser;
    Place();
}

// Without a browser, Move merely notes the rectangle; the fallback controls are placed from the
// same rectangle either way.
void HelpWindow::Place() {
    browser_.Move(PixelRect(browserPlace_));
    PlaceControls([&](int index) { return FallbackPlace(static_cast<Id>(index), browserPlace_); });
}

Text HelpWindow::PageOfLanguage(const Text& folder) {
    // With no callback to name a language, the default page is taken without looking into the
    // folder. Otherwise the folder's file names go into the choice, and a failed listing leaves
    // them empty.
    if (!services_.languageCode) return kHelpFileName;
    std::vector<Text> names;
    try {
        names = services_.files.ListFolder(folder);
    } catch (const std::exception&) {
        // Unlisted, the English page is the one sure to be there.
    }
    return HelpFileNameFor(services_.languageCode(), names);
}

// The same page as the window's, in the same language.
void HelpWindow::OpenInBrowser() {
    const Text folder = services_.files.ProgramFolder();
    services_.process.OpenWebAddress(HelpFilePath(folder, page_), folder);
}

LRESULT HelpWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SIZE: OnSize(); return 0;
    case WM_GETMINMAXINFO: {
        LimitClientTo(*reinterpret_cast<MINMAXINFO*>(lp), ClientFromOuter(kMinOuter));
        return 0;
    }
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
        // The control has to be closed while its parent window still exists, as DestroyWindow
        // takes child windows with it.
        browser_.Destroy();
        DestroyWindow(Hwnd());
        return 0;
    }
    return DefaultHandling(msg, wp, lp);
}

}  // namespace fw::ui
