// frmHelp in the test process: the browser control hosted in place and sent
// to the help address, the resize rule on the real window, the plain
// fallback, and the modal display that returns when the window is closed.
// Wine here has no HTML engine, so no page is drawn: the hosting, the
// address and the places are what can be checked.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "common/OwnDialogs.h"
#include "fakes/FakeFiles.h"
#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakeProcessControl.h"
#include "fakes/FakeResourceStrings.h"
#include "PumpPosted.h"
#include "localize/EnglishStrings.h"
#include "localize/FerrowindResCONST.h"
#include "ui/HelpWindow.h"
#include "win32/WideText.h"
#include "win32/ComApartment.h"

namespace fw::ui {
namespace {

using namespace fw::helpwin;

// Looks only at direct children and returns the first of the class, whatever its title, or null
// when there is none. The tests use that null as proof that no browser was hosted.
HWND ChildOfClass(HWND parent, const wchar_t* cls) {
    return FindWindowExW(parent, nullptr, cls, nullptr);
}

// Each test gets its own fixture object, so folders, files, language code and recorded addresses
// start fresh every time. A test sets the fakes it needs first and then opens the window.
class HelpWindowTest : public ::testing::Test {
protected:
    // The window works against the fixture's own fakes, so what it does shows up in them
    // afterwards. The language code goes in as a callback that reads languageCode_ at the moment
    // it is called. The callback captures the fixture, so the returned window must not outlive it.
    std::unique_ptr<HelpWindow> Open(HelpWindow::Viewer viewer) {
        auto w = std::make_unique<HelpWindow>(GetModuleHandleW(nullptr), HelpWindow::Services{
                                                                              .strings = strings_,
                                                                              .boxes = boxes_,
                                                                              .files = files_,
                                                                              .process = process_,
                                                                              .viewer = viewer,
                                                                              .languageCode =
                                                                                  [this] { return languageCode_; },
                                                                          });
        EXPECT_TRUE(w->Create(nullptr));
        ShowWindow(w->Hwnd(), SW_SHOWNORMAL);
        // Messages queued while creating and showing are handled here, so a test looks at a
        // settled window.
        Pump();
        return w;
    }
    // The window's size as the rule sees it.
    static WindowSize Outer(const HelpWindow& w) {
        // Works backwards from the real client area: pixels to twips at the window's own DPI, then
        // the frame allowance through OuterFromClient. The result can be compared directly with
        // kDesignOuter and kMinOuter, which are in twips too.
        RECT cr;
        GetClientRect(w.Hwnd(), &cr);
        const int dpi = w.Dpi();
        return OuterFromClient({PixelsToTwips(cr.right, dpi), PixelsToTwips(cr.bottom, dpi)});
    }
    // The size is that of the whole window in pixels, frame included. The two zeros are ignored
    // because of SWP_NOMOVE. A window that corrects its own size may end up different from what
    // was asked, so callers measure again with Outer.
    static void SizeTo(const HelpWindow& w, int widthPx, int heightPx) {
        SetWindowPos(w.Hwnd(), nullptr, 0, 0, widthPx, heightPx, SWP_NOMOVE | SWP_NOZORDER);
        Pump();
    }
    // The browser sits at a fixed left and top, and its size is the outer size less 200 twips
    // across and 400 down. An outer size of 6000 by 5000 therefore gives a browser of 5800 by
    // 4600. The slack of 16 covers one pixel at 96 DPI, which is 15 twips.
    static void ExpectRule(const HelpWindow& w) {
        const WindowSize outer = Outer(w);
        const TwipsRect b = w.BrowserPlace();
        EXPECT_EQ(b.left, 100);
        EXPECT_EQ(b.top, 1);
        // The client is a whole number of pixels: allow one pixel's rounding.
        EXPECT_NEAR(b.width, outer.width - 200, 16);
        EXPECT_NEAR(b.height, outer.height - 400, 16);
    }

    // Members are built in this order and destroyed in reverse, so the apartment is there before
    // the other members and goes last. Windows are locals of the tests and are gone before it
    // closes.
    ComApartment apartment_;
    FakeResourceStrings resources_;
    FakeMessageBoxes boxes_;
    // Must stay above strings_, whose constructor takes it. The language test changes this
    // variable later and expects the table to follow, so it acts as the current library handle,
    // with 0 for the built-in English.
    LibraryHandle noLibrary_ = 0;
    Text languageCode_;
    StringTable strings_{resources_, boxes_, noLibrary_};
    FakeFiles files_;
    FakeProcessControl process_;
};

TEST_F(HelpWindowTest, HostsTheBrowserAndSendsItToTheHelpFileInTheProgramsFolder) {
    files_.programFolder = u"C:\\Tools\\Ferrowind";
    auto w = Open(HelpWindow::Viewer::Always);
    ASSERT_TRUE(w->HasBrowser());
    // No file was put into files_, so this also shows that the English page is the address even
    // when no page is found.
    EXPECT_EQ(w->Address(), u"file://C:\\Tools\\Ferrowind\\Ferrowind.htm");
    EXPECT_EQ(fw::testing::TextOf(w->Hwnd()), L"Ferrowind");
    // The control's own window lies inside ours, where the rule put it.
    HWND embedding = ChildOfClass(w->Hwnd(), L"Shell Embedding");
    ASSERT_NE(embedding, nullptr);
    RECT r;
    GetWindowRect(embedding, &r);
    // Screen coordinates become client coordinates. The RECT is passed as two points, its top left
    // and bottom right corners, hence the count of 2.
    MapWindowPoints(nullptr, w->Hwnd(), reinterpret_cast<POINT*>(&r), 2);
    const int dpi = w->Dpi();
    const TwipsRect b = w->BrowserPlace();
    EXPECT_EQ(r.left, TwipsToPixels(b.left, dpi));
    EXPECT_EQ(r.top, TwipsToPixels(b.top, dpi));
    // The far edge is converted as one sum, not as left plus a converted width, because rounding
    // twice can drift. At 96 DPI, 100 + 5000 twips is exactly 340 pixels, while the parts cut down
    // separately give 6 + 333 = 339.
    EXPECT_EQ(r.right, TwipsToPixels(b.left + b.width, dpi));
    EXPECT_EQ(r.bottom, TwipsToPixels(b.top + b.height, dpi));
    EXPECT_FALSE(IsWindowVisible(w->ControlAt(cmdOpenInBrowser)));
    EXPECT_EQ(fw::testing::FindOwnDialog(), nullptr) << "no prompt of any kind";
}

TEST_F(HelpWindowTest, ResizeRuleHoldsTheMinimumAndFollowsTheWindow) {
    auto w = Open(HelpWindow::Viewer::Always);
    ExpectRule(*w);
    const WindowSize design = Outer(*w);
    EXPECT_NEAR(design.width, kDesignOuter.width, 16);
    EXPECT_NEAR(design.height, kDesignOuter.height, 16);

    // Too small in each dimension in turn, then in both: snapped back to the
    // minimum only where it was too small.
    struct Case {
        int widthPx, heightPx;
        bool narrow, shortened;
    };
    // The sizes are in pixels. In the first two cases one side is too small while the other, at
    // 600, needs no correction, so each minimum is tested on its own before both are.
    for (const Case c : {Case{40, 600, true, false}, Case{600, 40, false, true}, Case{10, 10, true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.widthPx << " x " << c.heightPx);
        SizeTo(*w, c.widthPx, c.heightPx);
        const WindowSize outer = Outer(*w);
        EXPECT_GE(outer.width, kMinOuter.width - 16);
        EXPECT_GE(outer.height, kMinOuter.height - 16);
        // The lower bound alone would also accept a window that jumped to some large size. The
        // upper bound, 200 twips or about 13 pixels at 96 DPI, shows that it went back to the
        // minimum itself.
        if (c.narrow) {
            EXPECT_LE(outer.width, kMinOuter.width + 200);
        }
        if (c.shortened) {
            EXPECT_LE(outer.height, kMinOuter.height + 200);
        }
        ExpectRule(*w);
    }

    ShowWindow(w->Hwnd(), SW_MAXIMIZE);
    Pump();
    ExpectRule(*w);
    const TwipsRect maximized = w->BrowserPlace();
    // By the rule, design.width - 200 is the browser's width at the design size, so this says the
    // browser grew with the maximized window.
    EXPECT_GT(maximized.width, design.width - 200);

    ShowWindow(w->Hwnd(), SW_MINIMIZE);
    Pump();
    // A minimized window has no useful client area, so the rule must leave the browser's place as
    // it was. ExpectRule is not used here for the same reason, and applies again once the window
    // is restored.
    EXPECT_EQ(w->BrowserPlace(), maximized);
    ShowWindow(w->Hwnd(), SW_RESTORE);
    Pump();
    ExpectRule(*w);
}

TEST_F(HelpWindowTest, WithoutAViewerItSaysSoAndOpensThePageInTheDefaultBrowser) {
    files_.programFolder = u"C:\\Program Files\\Ferrowind";
    // Under these tests the HTML engine is switched off, so the program's
    // own choice is the fallback too.
    for (const HelpWindow::Viewer viewer : {HelpWindow::Viewer::Never, HelpWindow::Viewer::WhenEngineAvailable}) {
        // Each pass expects exactly one recorded address, so the record of the pass before is
        // cleared. The object stays the same one the fixture hands to the window.
        process_ = FakeProcessControl();
        auto w = Open(viewer);
        EXPECT_FALSE(w->HasBrowser());
        EXPECT_EQ(ChildOfClass(w->Hwnd(), L"Shell Embedding"), nullptr);
        ASSERT_TRUE(IsWindowVisible(w->ControlAt(lblNoViewer)));
        ASSERT_TRUE(IsWindowVisible(w->ControlAt(cmdOpenInBrowser)));
        EXPECT_EQ(fw::testing::TextOf(w->ControlAt(lblNoViewer)), Wide(Text(*FindEnglishString(IDS_HELP_NO_VIEWER))));
        EXPECT_EQ(fw::testing::TextOf(w->ControlAt(cmdOpenInBrowser)), L"&Open in Web Browser");
        // BM_CLICK is sent, not posted, so the button has processed the click when this returns.
        // The Pump after it deals with anything the click queued.
        SendMessageW(w->ControlAt(cmdOpenInBrowser), BM_CLICK, 0, 0);
        Pump();
        ASSERT_EQ(process_.addresses.size(), 1u);
        EXPECT_EQ(process_.addresses[0].address, u"C:\\Program Files\\Ferrowind\\Ferrowind.htm");
        EXPECT_EQ(process_.addresses[0].folder, u"C:\\Program Files\\Ferrowind");
        // The note follows the window like the browser would.
        SizeTo(*w, 400, 300);
        RECT note;
        GetWindowRect(w->ControlAt(lblNoViewer), &note);
        RECT client;
        GetClientRect(w->Hwnd(), &client);
        MapWindowPoints(nullptr, w->Hwnd(), reinterpret_cast<POINT*>(&note), 2);
        EXPECT_LE(note.right, client.right);
        EXPECT_EQ(fw::testing::FindOwnDialog(), nullptr);
    }
}

// The page is the loaded library's language's when it lies beside the
// program, else the English one; the browser's button opens the same page.
TEST_F(HelpWindowTest, ThePageIsTheLanguagesOwnWhenItIsThereAndTheBrowserOpensTheSame) {
    files_.programFolder = u"C:\\Tools\\Ferrowind";
    files_.files[u"C:\\Tools\\Ferrowind\\Ferrowind.htm"] = "<html>";
    files_.files[u"C:\\Tools\\Ferrowind\\Ferrowind_DEU.htm"] = "<html>";
    // DEU has a page of its own in files_ and gets it. FRA has none and an empty code names no
    // language, so both end at the English page.
    const struct {
        const char16_t* code;
        const char16_t* page;
    } cases[] = {{u"DEU", u"Ferrowind_DEU.htm"}, {u"FRA", u"Ferrowind.htm"}, {u"", u"Ferrowind.htm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.code));
        languageCode_ = c.code;
        process_ = FakeProcessControl();
        auto w = Open(HelpWindow::Viewer::Never);
        EXPECT_EQ(w->Address(), u"file://C:\\Tools\\Ferrowind\\" + Text(c.page));
        SendMessageW(w->ControlAt(cmdOpenInBrowser), BM_CLICK, 0, 0);
        Pump();
        ASSERT_EQ(process_.addresses.size(), 1u);
        EXPECT_EQ(process_.addresses[0].address, u"C:\\Tools\\Ferrowind\\" + Text(c.page));
    }
    languageCode_.clear();
}

// The note, the button and the title follow a language switch like every
// other window's texts.
TEST_F(HelpWindowTest, TheFallbackSpeaksTheCurrentLanguage) {
    auto w = Open(HelpWindow::Viewer::Never);
    // The window is already open in English when the library appears, so the new texts can only
    // get there through ApplyLanguage. The 7 is just a key into the fake's libraries, matched by
    // the handle set below.
    resources_.libraries[7] = {{IDS_PROGRAM_TITLE, u"Ferrowind (Deutsch)"},
                               {IDS_HELP_NO_VIEWER, u"Die Hilfeseite kann hier nicht angezeigt werden."},
                               {IDS_HELP_OPEN_IN_BROWSER, u"Im Browser öffnen"}};
    noLibrary_ = 7;
    w->ApplyLanguage();
    EXPECT_EQ(fw::testing::TextOf(w->Hwnd()), L"Ferrowind (Deutsch)");
    EXPECT_EQ(fw::testing::TextOf(w->ControlAt(lblNoViewer)), L"Die Hilfeseite kann hier nicht angezeigt werden.");
    EXPECT_EQ(fw::testing::TextOf(w->ControlAt(cmdOpenInBrowser)), L"Im Browser \u00F6ffnen");
    noLibrary_ = 0;
}

// ShowModal keeps this thread until the window closes, so a second thread has to wait for the
// window, note the owner's state and close it.
TEST_F(HelpWindowTest, ShownModallyItDisablesItsOwnerUntilClosed) {
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    HelpWindow w(GetModuleHandleW(nullptr), {.strings = strings_,
                                             .boxes = boxes_,
                                             .files = files_,
                                             .process = process_,
                                             .viewer = HelpWindow::Viewer::Always});
    // Written only by the closer thread and read only after join, so it needs no lock.
    bool ownerWasDisabled = false;
    std::thread closer([&] {
        // Polls every 50 ms, up to 200 times, which gives the window about ten seconds to appear.
        for (int i = 0; i < 200; ++i) {
            HWND help = FindWindowW(L"FerrowindHelp", nullptr);
            if (help && IsWindowVisible(help)) {
                // Has to be read before WM_CLOSE is posted, since closing enables the owner again.
                // Waiting for visibility matters too, because the window can exist before it is
                // shown.
                ownerWasDisabled = !IsWindowEnabled(owner);
                PostMessageW(help, WM_CLOSE, 0, 0);
                return;
            }
            Sleep(50);
        }
    });
    w.ShowModal(owner);
    closer.join();
    EXPECT_TRUE(ownerWasDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(w.Hwnd(), nullptr);
    DestroyWindow(owner);
}

TEST(HelpPageShipped, LiesBesideTheProgram) {
    // Looks at the real disk, not at FakeFiles. The macro has to expand to a string literal, as it
    // is joined to the file name at compile time.
    EXPECT_TRUE(std::filesystem::exists(FERROWIND_BIN_DIR "/Ferrowind.htm"));
}

}  // namespace
}  // namespace fw::ui
