// The real Ferrowind.exe started against the registered stand-in server: it
// refuses a stopped server, takes the log-on error path, or shows its window
// with the lists filled.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramDriver.h"
#include "ProgramFixture.h"
#include "localize/FerrowindResCONST.h"
#include "ui/MainWindowRes.h"
#include "ui/layout/MainWindowLayout.h"

namespace fw::testing {
namespace {

constexpr char kHealthy[] = R"({
  "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
               "integration1": "PBX Integration", "integration2": "SIP Integration"},
  "server": {"state": 32, "homeServerId": 1001},
  "classesOfService": [{"alias": "a-cos", "displayName": "Zulu"}, {"alias": "b-cos", "displayName": "Alpha"}],
  "distributionLists": [{"alias": "sales", "displayName": "Sales Team", "members": ["jsmith"]}],
  "subscribers": [{"alias": "jsmith", "extension": "4101"}]
})";

using StartupProgram = ProgramTest;

TEST_F(StartupProgram, StoppedServerIsRefusedAndTheProgramEnds) {
    std::string json = kHealthy;
    json.replace(json.find("\"state\": 32"), 11, "\"state\": 0");
    Prepare(json);

    ProgramProcess program(Exe());
    HWND box = program.WaitForMessageBox(20000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(WindowText(box), L"Ferrowind");
    EXPECT_EQ(MessageBoxText(box), English(IDS_MERVANE_MUST_BE_RUNNING));
    PressOk(box);
    EXPECT_TRUE(program.WaitForExit(10000));
    EXPECT_EQ(program.WaitForWindow(L"FerrowindMain", 0), nullptr);
    EXPECT_EQ(Journal().find("CreatePelmSession"), std::string::npos);
}

TEST_F(StartupProgram, SessionThatCannotOpenShowsBothLogOnMessagesAndEnds) {
    std::string json = kHealthy;
    json.insert(json.rfind('}'),
                R"(, "faults": [{"on": "DirectoryManager.CreatePelmSession", "error": "0x80040E4D", "description": "Logon refused"}])");
    Prepare(json);

    ProgramProcess program(Exe());
    HWND first = program.WaitForMessageBox(20000);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MessageBoxText(first), English(IDS_CANNOT_LOG_ON));
    PressOk(first);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(first); }, 10000));
    HWND second = program.WaitForMessageBox(10000);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(MessageBoxText(second), L"Error=Logon refused");
    PressOk(second);
    EXPECT_TRUE(program.WaitForExit(10000));
}

TEST_F(StartupProgram, HealthyServerShowsTheWindowWithItsListsFilled) {
    Prepare(kHealthy);

    ProgramProcess program(Exe());
    HWND main = program.WaitForWindow(L"FerrowindMain", 20000);
    ASSERT_NE(main, nullptr) << "no main window; a message box? "
                             << (program.WaitForMessageBox(0) ? "yes" : "no");
    EXPECT_EQ(WindowText(main), L"Ferrowind");
    auto control = [&](mainwin::Id id) { return GetDlgItem(main, IDC_MAIN_FIRST + id); };

    EXPECT_EQ(ComboItems(control(mainwin::ComSubscribersCOS)), (std::vector<std::wstring>{L"Alpha", L"Zulu"}));
    EXPECT_EQ(ComboItems(control(mainwin::comHiddenCOS)), (std::vector<std::wstring>{L"a-cos", L"b-cos"}));
    EXPECT_EQ(ComboItems(control(mainwin::comSubscribersDL)), (std::vector<std::wstring>{L"Sales Team"}));
    EXPECT_EQ(ComboItems(control(mainwin::comSubscriberSwitch)),
              (std::vector<std::wstring>{L"PBX Integration", L"SIP Integration"}));
    EXPECT_FALSE(IsWindowVisible(control(mainwin::comHiddenCOS)));

    EXPECT_EQ(WindowText(control(mainwin::cmdView)), English(IDS_ADD_TO_GRID));
    EXPECT_EQ(WindowText(control(mainwin::txtUsersInGrid)), L"0");
    EXPECT_FALSE(IsWindowEnabled(control(mainwin::cmdLogOutUsers)));
    EXPECT_FALSE(IsWindowEnabled(control(mainwin::cmdResyncSubscribers)));
    EXPECT_EQ(SendMessageW(control(mainwin::optSubscriberAll), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(control(mainwin::myGrid), LVM_GETITEMCOUNT, 0, 0), 0);

    const std::string journal = Journal();
    EXPECT_NE(journal.find("DirectoryManager.CreatePelmSession"), std::string::npos);
    EXPECT_NE(journal.find("ServerControl.GetComponent"), std::string::npos);

    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.WaitForExit(10000));
}

// The start-up hook beside the program: a test.bat that never ends, or a
// folder of that name, must not keep the window from showing or raise a box.
TEST_F(StartupProgram, AStartUpScriptThatHangsOrIsAFolderDoesNotHoldTheWindow) {
    Prepare(kHealthy);
    const std::filesystem::path folder = std::filesystem::path(Exe()).parent_path();
    const std::filesystem::path script = folder / L"test.bat", started = folder / L"hook started.txt",
                                release = folder / L"hook release.txt", ended = folder / L"hook ended.txt";
    struct Case {
        const char* name;
        bool folder;
    };
    for (const Case c : {Case{"a script waiting for ever", false}, Case{"a folder", true}}) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        for (const auto& p : {script, started, release, ended}) std::filesystem::remove_all(p, ignored);
        if (c.folder) {
            std::filesystem::create_directory(script);
        } else {
            std::ofstream(script, std::ios::binary)
                << "@echo off\r\necho started> \"" << started.string() << "\"\r\n:wait\r\nif exist \""
                << release.string() << "\" goto done\r\nping -n 2 127.0.0.1 > nul\r\ngoto wait\r\n:done\r\necho ended> \""
                << ended.string() << "\"\r\n";
        }
        ProgramProcess program(Exe());
        HWND main = program.WaitForWindow(L"FerrowindMain", 20000);
        EXPECT_NE(main, nullptr) << "no main window";
        EXPECT_EQ(program.WaitForMessageBox(0), nullptr);
        if (!c.folder) {
            EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(started); }, 15000));
            std::ofstream(release) << "go";
            // Its last line written, the script ends and lets go of its file.
            EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(ended); }, 15000));
            EXPECT_TRUE(WaitUntil(
                [&] { return std::filesystem::remove(script, ignored) || !std::filesystem::exists(script); }, 15000));
        }
        if (main != nullptr) PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(program.WaitForExit(10000));
        for (const auto& p : {script, started, release, ended}) std::filesystem::remove_all(p, ignored);
    }
}

}  // namespace
}  // namespace fw::testing
