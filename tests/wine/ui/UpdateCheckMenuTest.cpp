// The main window's "Check for updated version" against a local server: the
// real internet client and message boxes, driven through the menu command.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "common/LocalHttpServer.h"
#include "common/OwnDialogs.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeFileDialog.h"
#include "fakes/FakeFiles.h"
#include "fakes/FakeMessagePump.h"
#include "fakes/FakeProcessControl.h"
#include "fakes/FakeResourceStrings.h"
#include "support/UpdateCheck.h"
#include "ui/MainWindow.h"
#include "win32/Win32Collation.h"
#include "ui/layout/MainWindowRes.h"
#include "win32/Win32CodePage.h"
#include "win32/Win32Files.h"
#include "win32/Win32Internet.h"
#include "win32/Win32MessageBoxes.h"

namespace fw::ui {
namespace {

using fw::testing::LocalHttpServer;

// Serves made-up version pages from a local server, sends the main window its menu command and
// compares the message box that appears, and the address opened, with what each case expects. The
// fixture gives the window a callback that runs CheckForUpdatedVersion against host_, so host_ has
// to be set before Check() sends the command. The box is modal and holds up the test's thread,
// which is why a second thread reads and answers it. The server, internet client and boxes are
// real, while the process control is a fake that records addresses instead of opening them.
std::string Page(const std::string& version) {
    return "<html><body><table><tr><td>Version</td><td><font face=\"Arial, Helvetica\">" + version +
           "</font></td></tr></table></body></html>";
}

// What the watcher read off the box while it was open; after the button is pressed the controls
// are gone.
struct Answered {
    std::wstring caption;
    std::wstring text;
    bool hasCancel = false;
};

class UpdateCheckMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The services refer to the fixture's members, so the window is made here, when all of
        // them exist, and taken down before they go. The startup values throw because the update
        // check has to work without a session.
        window_ = std::make_unique<MainWindow>(GetModuleHandleW(nullptr), MainWindow::Services{
            .strings = strings_,
            .boxes = boxes_,
            .files = files_,
            .codePage = codePage_,
            .fileDialog = noDialog_,
            .lists = lists_,
            .grid = grid_,
            .runLog = runLog_,
            .pacer = runLog_.Pacing(),
            .clock = clock_,
            .process = process_,
            .startupValues = []() -> const StartupValues& { throw std::runtime_error("no session here"); },
            .exit = {},
            .checkForUpdatedVersion =
                [this] {
                    // Runs at each menu command and so picks up the host_ of the current case.
                    // Version 3.0.19 is what every page's version is measured against.
                    CheckForUpdatedVersion({.internet = internet_,
                                            .codePage = codePage_,
                                            .boxes = boxes_,
                                            .process = process_,
                                            .files = files_,
                                            .host = host_,
                                            .version = {3, 0, 19}});
                },
        });
        ASSERT_TRUE(window_->Create());
        window_->Show();
    }
    void TearDown() override {
        // The window goes first, while its services still exist. What is left in the queue is then
        // removed without being dispatched, a WM_QUIT included, so it cannot end a later test's
        // message loop.
        window_.reset();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // Chooses the menu command and answers the box it shows with `button`.
    Answered Check(int button) {
        Answered seen;
        // Started before the command is sent: SendMessageW returns only after the box has closed,
        // so nothing could answer it from this thread.
        std::thread watcher = fw::testing::AnswerNextDialog([&](HWND box) {
            seen.caption = fw::testing::TextOf(box);
            // In a system message box the text is the static control with this id.
            seen.text = fw::testing::TextOf(GetDlgItem(box, 0xFFFF));
            seen.hasCancel = GetDlgItem(box, IDCANCEL) != nullptr;
            // Pressed last, since this closes the box and with it everything read above.
            fw::testing::PressButton(box, button);
        });
        SendMessageW(window_->Hwnd(), WM_COMMAND, MAKEWPARAM(IDM_HELP_CHECK_FOR_UPDATED_VERSION, 0), 0);
        // The watcher writes into seen, so it must have finished before seen is returned.
        watcher.join();
        return seen;
    }

    FakeFileDialog noDialog_;  // never shown
    Text host_;
    SelectionLists lists_;
    FakeResourceStrings resources_;
    Win32MessageBoxes boxes_;
    LibraryHandle noLibrary_ = 0;
    StringTable strings_{resources_, boxes_, noLibrary_};
    Win32Collation collation_;
    SubscriberGrid grid_{collation_, strings_};
    FakeFiles files_;
    Win32CodePage codePage_;
    Win32Internet internet_;
    FakeFiles logFiles_;
    FakeMessagePump logPump_;
    FakeClock clock_;
    // Built from the four objects declared above it, so it must stay below them. The log has its
    // own fake files, apart from the files_ given to the window.
    RunLog runLog_{logFiles_, logPump_, clock_, codePage_};
    FakeProcessControl process_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(UpdateCheckMenuTest, ReportsEachOutcomeOfTheLocalServersPage) {
    struct Case {
        const char* name;
        std::string page;  // empty: no server listens
        int button;
        const wchar_t* caption;
        std::wstring text;  // with {host} for the server's host
        bool hasCancel;
        bool opens;
    };
    // The {host} mark is filled in for each case, as the server's host is known only once it runs.
    const std::wstring unable =
        L"Unable to contact application home page to check for version.  You can access the home page and check "
        L"for updated versions of all Halvard Mervane tools by going to {host}";
    const std::wstring update =
        L"An updated version of this tool is available on {host}.  Click OK to open the application home page now";
    const std::wstring upToDate = L"You have the most up to date version of this tool installed";
    // Versions compare number by number, not as text: 3.0.9 is older than 3.0.19 although 9 sorts
    // after 1, and 3.1.0 is newer although its last part is 0. A version of two parts counts as
    // unreadable and gives the same message as a server that cannot be reached.
    const Case cases[] = {
        {"same version", Page("3.0.19"), IDOK, L"Ferrowind", upToDate, false, false},
        {"newer, OK", Page("3.0.20"), IDOK, L"Updated version is available", update, true, true},
        {"newer, Cancel", Page("3.1.0"), IDCANCEL, L"Updated version is available", update, true, false},
        {"older", Page("3.0.9"), IDOK, L"Ferrowind", upToDate, false, false},
        {"no version", Page("3.0"), IDOK, L"Ferrowind", unable, false, false},
        {"unreachable", "", IDOK, L"Ferrowind", unable, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigned over rather than made anew, because the window refers to this very object. Each
        // case then starts with no addresses recorded.
        process_ = FakeProcessControl();
        std::unique_ptr<LocalHttpServer> server;
        if (!c.page.empty()) {
            server = std::make_unique<LocalHttpServer>([&](const std::string&) {
                return LocalHttpServer::Response{c.page};
            });
            host_ = server->Host();
        } else {
            // With nothing listening on the port, the connection fails and the check has to report
            // it.
            host_ = u"127.0.0.1:" + ToDecimal(LocalHttpServer::UnusedPort());
        }
        const std::wstring host(host_.begin(), host_.end());
        std::wstring expected = c.text;
        // The mark is six characters long. The up-to-date text has none and stays as it is.
        if (const size_t at = expected.find(L"{host}"); at != std::wstring::npos) expected.replace(at, 6, host);

        const Answered seen = Check(c.button);
        EXPECT_EQ(seen.caption, c.caption);
        EXPECT_EQ(seen.text, expected);
        EXPECT_EQ(seen.hasCancel, c.hasCancel);
        // Only OK on a newer version opens the home page; Cancel on the same box, and the other
        // messages, open nothing.
        if (c.opens) {
            ASSERT_EQ(process_.addresses.size(), 1u);
            EXPECT_EQ(process_.addresses[0].address, u"http://" + host_ + u"/APP_ferrowind_30.htm");
            EXPECT_EQ(process_.addresses[0].folder, files_.programFolder);
        } else {
            EXPECT_TRUE(process_.addresses.empty());
        }
        if (server) {
            // The whole list is compared, so a second request or another path would fail too. The
            // unreachable case has no server to ask.
            EXPECT_EQ(server->Paths(), std::vector<std::string>{"/APP_ferrowind_30.htm"});
        }
    }
}

}  // namespace
}  // namespace fw::ui
