// The real Ferrowind.exe with the four shipped language libraries beside it:
// the About command shows the About window modally, its menu offers each
// library, and every choice re-captions the main window and the About
// window at once.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "ProgramDriver.h"
#include "ProgramFixture.h"
#include "ui/AboutWindow.h"
#include "ui/layout/MainWindowRes.h"
#include "ui/layout/MainWindowLayout.h"

namespace fw::testing {
namespace {

constexpr char kHealthy[] = R"({
  "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
               "integration1": "PBX Integration", "integration2": "SIP Integration"},
  "server": {"state": 32, "homeServerId": 1001},
  "classesOfService": [{"alias": "a-cos", "displayName": "Alpha"}],
  "distributionLists": [{"alias": "sales", "displayName": "Sales Team", "members": ["jsmith"]}],
  "subscribers": [{"alias": "jsmith", "extension": "4101"}]
})";

using LanguagesProgram = ProgramTest;

TEST_F(LanguagesProgram, AboutOffersEveryShippedLanguageAndEachChoiceRecaptionsTheOpenWindows) {
    Prepare(kHealthy);
    ProgramProcess program(Exe());
    HWND main = program.WaitForWindow(L"FerrowindMain", 20000);
    ASSERT_NE(main, nullptr);
    HWND exit = GetDlgItem(main, IDC_MAIN_FIRST + mainwin::cmdExit);
    EXPECT_EQ(WindowText(exit), English(IDS_EXIT));  // no library for the user's language here

    PostMessageW(main, WM_COMMAND, IDM_HELP_ABOUT, 0);
    HWND about = program.WaitForWindow(ui::AboutWindow::kClassName, 10000);
    ASSERT_NE(about, nullptr);
    auto aboutControl = [&](aboutwin::Id id) { return GetDlgItem(about, ui::AboutWindow::kFirstControlId + id); };
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(main); }, 5000)) << "not modal";
    EXPECT_EQ(WindowText(about), L"Ferrowind");
    EXPECT_EQ(WindowText(aboutControl(aboutwin::lblVersion)), L" 3.0 Build 19");
    EXPECT_EQ(WindowText(aboutControl(aboutwin::lblChangeLanguage)), English(IDS_CHANGE_LANGUAGE));

    // The items' order is the folder's; each item is a language of its own.
    std::set<std::pair<std::wstring, std::wstring>> seen;
    HWND link = aboutControl(aboutwin::lblChangeLanguage);
    std::pair<std::wstring, std::wstring> previous{WindowText(exit), WindowText(link)};
    for (int i = 0; i < 4; ++i) {
        PostMessageW(about, WM_COMMAND, ui::AboutWindow::kFirstLanguageCommand + i, 0);
        // Both windows change in the one handler: wait for both.
        ASSERT_TRUE(WaitUntil([&] { return WindowText(exit) != previous.first && WindowText(link) != previous.second; },
                              10000))
            << "item " << i;
        previous = {WindowText(exit), WindowText(link)};
        seen.insert(previous);
    }
    EXPECT_EQ(seen, (std::set<std::pair<std::wstring, std::wstring>>{
                        {L"Beenden", L"Sprache wechseln"},
                        {L"Quitter", L"Changer de langue"},
                        {L"Salir", L"Cambiar idioma"},
                        {L"\u7D42\u4E86", L"\u8A00\u8A9E\u306E\u5909\u66F4"},
                    }));

    PostMessageW(aboutControl(aboutwin::cmdOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(main) && !IsWindowVisible(about); }, 5000));
    EXPECT_EQ(program.WaitForMessageBox(0), nullptr);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.WaitForExit(10000));
}

}  // namespace
}  // namespace fw::testing
