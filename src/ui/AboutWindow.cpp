/*
 * Builds and runs a modal About window whose link opens a popup menu of languages. ShowFromCommand
 * loads the window if needed and then waits in a modal run, while HandleMessage turns clicks and
 * menu choices into hiding, closing or a language switch. A menu item's command id, its position
 * and its entry in tags_ share one index, which ties BuildLanguageMenu to OnLanguageItem. What
 * Load acquires, WM_DESTROY gives back, so the same object can be loaded again.
 */
#include "ui/AboutWindow.h"

#include <utility>

#include "FerrowindRes.h"
#include "platform/AppError.h"
#include "ui/Controls.h"

namespace fw::ui {
namespace {

using namespace fw::aboutwin;

struct Logo {
    Id control;
    int resourceId;
};
constexpr Logo kLogos[] = {{picMervaneLogo, IDB_MERVANE_LOGO}, {picHalvardLogo, IDB_HALVARD_LOGO}};

}  // namespace

AboutWindow::AboutWindow(HINSTANCE instance, Services services)
    : WindowBase(instance, services.boxes, services.strings,
                 [&language = services.language] { return language.languageId; }),
      services_(services) {}

AboutWindow::~AboutWindow() {
    // Destroyed here, while the window's own handlers still exist.
    if (Hwnd()) DestroyWindow(Hwnd());
}

void AboutWindow::ShowFromCommand(HWND owner) {
    if (!IsLoaded() && !Load(owner)) return;
    owner_ = owner;
    // Until OK hides the window or the title bar's close unloads it.
    RunModal({.owner = owner_,
              .show =
                  [this] {
                      ShowWindow(Hwnd(), SW_SHOW);
                      SetForegroundWindow(Hwnd());
                      SetFocus(ControlAt(cmdOK));
                  },
              .open = [this] { return IsWindowVisible(Hwnd()) != FALSE; }});
}

bool AboutWindow::Load(HWND owner) {
    owner_ = owner;
    if (!CreateBaseWindow({.className = kClassName,
                           .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
                           .exStyle = WS_EX_CONTROLPARENT,
                           .owner = owner,
                           .caption = L"Ferrowind",
                           .background = COLOR_WINDOW}))
        return false;
    CreateControls(kControls, kFirstControlId);
    SizeClientTo(kClientWidth, kClientHeight);
    PlaceAndPicture();
    languageList_.reset(CreatePopupMenu());
    AppendMenuW(languageList_.get(), MF_STRING, kFirstLanguageCommand, L"");  // element 0, as designed
    tags_.assign(1, Text());
    // A language switch can reach the window from here until WM_DESTROY takes it off the list.
    services_.windows.Open(*this);

    ApplyLanguage();
    // From here on each step reports its own failure and the next still runs, so Load returns true
    // even when the version or the language menu could not be filled in.
    LoadStep([&] {
        SetControlText(lblVersion, VersionText(FERROWIND_VERSION_MAJOR, FERROWIND_VERSION_MINOR,
                                               FERROWIND_VERSION_REVISION));
    });
    // The languages have to be initialized first, as the menu is built from them.
    LoadStep([&] { services_.languages.InitializeLanguages(); });
    LoadStep([&] { BuildLanguageMenu(); });
    return true;
}

void AboutWindow::LoadStep(const std::function<void()>& step) {
    // Catches what derives from std::exception; anything else passes through to Load's caller.
    try {
        step();
    } catch (const std::exception& failure) {
        services_.boxes.Show(S(IDS_ERROR_IN_FORMLOAD) +
                                 AsAppError(failure).Description(),
                             kProgramTitle, MsgButtons::Ok);
    }
}

void AboutWindow::BuildLanguageMenu() {
    const std::vector<LanguageMenuItem> items = LanguageMenuItems(services_.languages, services_.strings);
    for (size_t i = 0; i < items.size(); ++i) {
        const UINT command = kFirstLanguageCommand + static_cast<UINT>(i);
        // Load already made item 0, so only later items are appended; each is added without a
        // caption and then found by its command id, 3102 for i = 2, to receive it.
        if (i > 0) AppendMenuW(languageList_.get(), MF_STRING, command, L"");  // placed below the one before
        ModifyMenuW(languageList_.get(), command, MF_BYCOMMAND | MF_STRING, command, W(items[i].caption));
        if (i >= tags_.size()) tags_.resize(i + 1);
        tags_[i] = items[i].tag;
    }
}

void AboutWindow::ShowLanguageMenu() {
    // At the mouse when the link was clicked; under the link when Enter,
    // Space or its access key chose it.
    POINT at{};
    GetCursorPos(&at);
    RECT link{};
    GetWindowRect(ControlAt(lblChangeLanguage), &link);
    if (!PtInRect(&link, at)) at = {link.left, link.bottom};
    // A popup menu closes on a click elsewhere only when its owner is the foreground window.
    SetForegroundWindow(Hwnd());
    // Without TPM_RETURNCMD the choice comes back as a WM_COMMAND message, which HandleMessage
    // passes to OnLanguageItem.
    TrackPopupMenu(languageList_.get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, Hwnd(), nullptr);
}

void AboutWindow::OnLanguageItem(int index) {
    const HourglassScope hourglass(*this);
    // The index needs no check here, as HandleMessage accepts only ids that have an entry in
    // tags_.
    SwitchLanguage(LanguageIdFromTag(tags_[static_cast<size_t>(index)]), services_.language, services_.languages,
                   services_.windows);
}

void AboutWindow::PlaceAndPicture() {
    PlaceControls([](int index) { return kControls[static_cast<size_t>(index)].rect; });
    // The pictures are drawn for the window's DPI; a missing one stays blank.
    for (size_t i = 0; i < std::size(kLogos); ++i) {
        // A control's Id doubles as its index in kControls, so the table has to stay in Id order.
        const TwipsRect r = kControls[static_cast<size_t>(kLogos[i].control)].rect;
        UniqueBitmap fresh(static_cast<HBITMAP>(LoadImageW(instance_, MAKEINTRESOURCEW(kLogos[i].resourceId),
                                                           IMAGE_BITMAP, Px(r.width), Px(r.height), LR_DEFAULTCOLOR)));
        SendMessageW(ControlAt(kLogos[i].control), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(fresh.get()));
        logos_[i] = std::move(fresh);  // the old picture goes once the control no longer shows it
    }
}

void AboutWindow::OnDpiChanged() { PlaceAndPicture(); }

// Runs on WM_DESTROY, since the object can outlive its window; with tags_ empty no command id
// counts as a language item until the next load.
void AboutWindow::ReleaseMenuAndPictures() {
    languageList_.reset();
    tags_.clear();
    for (UniqueBitmap& logo : logos_) logo.reset();
}

LRESULT AboutWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if ((id == ControlIdOf(cmdOK) && HIWORD(wp) == BN_CLICKED) || id == IDOK) {
            // Hidden, not unloaded: the next About command shows it as it is.
            if (owner_) EnableWindow(owner_, TRUE);
            ShowWindow(Hwnd(), SW_HIDE);
            return 0;
        }
        if (id == ControlIdOf(lblChangeLanguage) && HIWORD(wp) == BN_CLICKED) {
            ShowLanguageMenu();
            return 0;
        }
        // lp is 0 for a menu choice, while a control sends its handle; with three tags the ids
        // 3100 to 3102 pass and give the indexes 0 to 2.
        if (lp == 0 && id >= kFirstLanguageCommand && id < kFirstLanguageCommand + static_cast<int>(tags_.size())) {
            OnLanguageItem(id - kFirstLanguageCommand);
            return 0;
        }
        break;
    }
    case WM_CTLCOLORSTATIC: {
        // The labels on the window's own background, in the system's text
        // colour for it.
        const HDC dc = reinterpret_cast<HDC>(wp);
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        // The system owns this brush; it must not be deleted.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_CLOSE:
        // The owner first, or the system activates some other program's window.
        if (owner_) EnableWindow(owner_, TRUE);
        DestroyWindow(Hwnd());
        return 0;
    case WM_DESTROY:
        services_.windows.Close(*this);
        ReleaseMenuAndPictures();
        return 0;
    }
    return DefaultHandling(msg, wp, lp);
}

}  // namespace fw::ui
