// OK on a run's closing question opens the log in Notepad, which the driver
// cannot follow (the runs themselves are tested end to end).
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramDriver.h"
#include "ProgramFixture.h"
#include "common/RunRecords.h"
#include "ui/layout/MainWindowRes.h"
#include "ui/layout/MainWindowLayout.h"

namespace fw::testing {
namespace {

using namespace fw::mainwin;

// jsmith's lamp string "x" stands for his own extension; adoe's lamp has its
// own; bking's device has no lamp string, so forcing his lamp off is skipped
// with one counted line; carol is the row the test unticks.
constexpr char kDirectory[] = R"({
  "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
               "integration1": "PBX Integration", "integration2": "SIP Integration"},
  "server": {"state": 32, "homeServerId": 1001},
  "classesOfService": [{"alias": "cos-staff", "displayName": "Staff"}],
  "subscribers": [
    {"alias": "jsmith", "cos": "cos-staff", "switch": 0, "extension": "4101", "mwi": "x"},
    {"alias": "adoe", "cos": "cos-staff", "switch": 1, "extension": "4102", "mwi": {"lamp": "4200"}},
    {"alias": "bking", "cos": "cos-staff", "switch": 0, "extension": "4103"},
    {"alias": "carol", "cos": "cos-staff", "switch": 1, "extension": "4104"}
  ]
})";

constexpr DWORD kBoxTimeout = 60000;

class RunsProgram : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        DeleteFileW(kProgramLogPath);
    }

    // Starts the program on the fixture and adds every subscriber to the grid.
    void StartWithAllSubscribers() {
        Prepare(kDirectory);
        program_ = std::make_unique<ProgramProcess>(Exe());
        main_ = program_->WaitForWindow(L"FerrowindMain", 20000);
        ASSERT_NE(main_, nullptr) << "no main window";
        ASSERT_TRUE(WaitUntil([&] { return SendMessageW(Ctl(comSubscriberSwitch), CB_GETCOUNT, 0, 0) == 2; },
                              10000));
        Press(optSubscriberAll);
        Press(cmdAddToGrid);
        ASSERT_EQ(Aliases(), (std::vector<std::wstring>{L"jsmith", L"adoe", L"bking", L"carol"}));
    }
    void TearDown() override {
        if (program_ && main_) PostMessageW(main_, WM_CLOSE, 0, 0);
        if (program_) program_->WaitForExit(10000);
    }

    HWND Ctl(Id id) const { return GetDlgItem(main_, IDC_MAIN_FIRST + id); }
    void Press(Id id) const {
        DWORD_PTR ignored = 0;
        ASSERT_NE(SendMessageTimeoutW(Ctl(id), BM_CLICK, 0, 0, SMTO_NORMAL, kBoxTimeout, &ignored), 0)
            << kControls[id].name << " did not finish";
    }
    std::vector<std::wstring> Aliases() const {
        std::vector<std::wstring> aliases;
        const int rows = static_cast<int>(SendMessageW(Ctl(gridSubscribers), LVM_GETITEMCOUNT, 0, 0));
        for (int item = 0; item < rows; ++item)
            aliases.push_back(ListViewText(program_->Handle(), Ctl(gridSubscribers), item, 1));
        return aliases;
    }

    // Starts a run from its button and answers its two boxes: the summary,
    // whose text it returns, and the question whether to view the log.
    std::wstring Run(Id button, bool viewLog) {
        StartRun(*program_, Ctl(button), kBoxTimeout);
        return AnswerRunBoxes(*program_, kBoxTimeout, viewLog);
    }

    std::unique_ptr<ProgramProcess> program_;
    HWND main_ = nullptr;
};

TEST_F(RunsProgram, OkOnViewLogOpensTheLogInNotepad) {
    ASSERT_NO_FATAL_FAILURE(StartWithAllSubscribers());
    const std::vector<HWND> before = TopLevelWindows(L"Notepad");
    EXPECT_EQ(Run(cmdResyncSubscribers, true),
              L"Selected users logged back in. 0 error(s) encountered in resync process.");
    HWND notepad = nullptr;
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (HWND w : TopLevelWindows(L"Notepad"))
                if (std::find(before.begin(), before.end(), w) == before.end()) notepad = w;
            return notepad != nullptr;
        },
        30000))
        << "no Notepad window";
    if (!notepad) return;
    EXPECT_NE(WindowText(notepad).find(L"Ferrowind"), std::wstring::npos) << WindowText(notepad);
    DWORD pid = 0;
    GetWindowThreadProcessId(notepad, &pid);
    EXPECT_NE(pid, program_->Id());
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
        TerminateProcess(process, 0);
        WaitForSingleObject(process, 5000);
        CloseHandle(process);
    }
}

}  // namespace
}  // namespace fw::testing
