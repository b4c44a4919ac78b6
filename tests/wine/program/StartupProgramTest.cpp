// Start-up of the real Ferrowind.exe where the driver cannot follow it: the
// class-of-service list, and the start-up script beside the program.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramDriver.h"
#include "ProgramFixture.h"
#include "localize/FerrowindResCONST.h"
#include "ui/layout/MainWindowRes.h"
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

// The class-of-service list as start-up fills it, read by control (start-up
// as a user meets it is tested end to end).
TEST_F(StartupProgram, TheClassOfServiceListShowsTheNamesSorted) {
    Prepare(kHealthy);

    ProgramProcess program(Exe());
    HWND main = program.WaitForWindow(L"FerrowindMain", 20000);
    ASSERT_NE(main, nullptr) << "no main window; a message box? "
                             << (program.WaitForMessageBox(0) ? "yes" : "no");
    auto control = [&](mainwin::Id id) { return GetDlgItem(main, IDC_MAIN_FIRST + id); };
    EXPECT_EQ(ComboItems(control(mainwin::comSubscribersCOS)), (std::vector<std::wstring>{L"Alpha", L"Zulu"}));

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
