// The shipped program's Help command: the help window opens modally over
// the main window (here with its plain fallback, as Wine has no HTML engine)
// and never stops on a prompt; closing it gives the main window back, and
// the next Help loads it afresh.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "ProgramDriver.h"
#include "ProgramFixture.h"
#include "ui/MainWindowRes.h"

namespace fw::testing {
namespace {

constexpr char kHealthy[] = R"({
  "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1"},
  "server": {"state": 32, "homeServerId": 1001},
  "subscribers": [{"alias": "jsmith", "extension": "4101"}]
})";

// The fallback's button: the help window's first control id (100) + 1.
constexpr int kOpenInBrowserId = 101;

using HelpProgram = ProgramTest;

TEST_F(HelpProgram, HelpOpensModallyWithoutAPromptAndClosesBackToTheMainWindow) {
    Prepare(kHealthy);
    ProgramProcess program(Exe());
    HWND main = program.WaitForWindow(L"FerrowindMain", 20000);
    ASSERT_NE(main, nullptr);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first Help" : "Help again");
        PostMessageW(main, WM_COMMAND, MAKEWPARAM(IDM_HELP_HELP, 0), 0);
        HWND help = program.WaitForWindow(L"FerrowindHelp", 20000);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(WindowText(help), L"Ferrowind");
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(main); }, 5000)) << "not modal";
        HWND button = GetDlgItem(help, kOpenInBrowserId);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(IsWindowVisible(button));
        EXPECT_EQ(WindowText(button), L"Open in Web Browser");
        EXPECT_EQ(program.WaitForMessageBox(1000), nullptr) << "a prompt appeared";

        PostMessageW(help, WM_CLOSE, 0, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(help); }, 10000));
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(main) != FALSE; }, 5000));
    }
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.WaitForExit(10000));
}

}  // namespace
}  // namespace fw::testing
