// "Past runs..." in the real program: Ctrl+H opens it over a record a
// logout left (two rows done, one failed, one not found), and "Load into
// grid" with "Only rows not done" puts exactly the failed and the not-found
// subscriber in the grid, found again by alias, then asks to log them out
// again with the question every run asks first.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProgramDriver.h"
#include "ProgramFixture.h"
#include "records/RecordRows.h"
#include "records/RunHeader.h"
#include "records/RunRecorder.h"
#include "ui/layout/MainWindowLayout.h"
#include "ui/layout/MainWindowRes.h"
#include "ui/layout/PastRunsWindowLayout.h"
#include "win32/Win32Files.h"
#include "win32/Win32RunPlace.h"
#include "win32/WideText.h"

namespace fw::testing {
namespace {

// The record that SetUp writes marks adoe as failed and bking as not found. Both exist in this
// directory, so a reload by alias can find them. The two integrations become the two switch
// entries the test waits for.
constexpr char kDirectory[] = R"({
  "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1",
               "integration1": "PBX Integration", "integration2": "SIP Integration"},
  "server": {"state": 32, "homeServerId": 1001},
  "subscribers": [
    {"alias": "jsmith", "extension": "4101"},
    {"alias": "adoe", "extension": "4102"},
    {"alias": "bking", "extension": "4103"},
    {"alias": "carol", "extension": "4104"}
  ]
})";

constexpr DWORD kTimeout = 60000;
// SetUp puts this id in the header and builds both file paths from it, which ties the header file
// to its rows file.
constexpr char16_t kRunId[] = u"20261217-020000";

// Builds one row of the planted record. All rows share one fixed time, because the test tells them
// apart by alias and outcome alone.
RecordRow Recorded(Text alias, Outcome outcome, Text result) {
    RecordRow row;
    row.alias = std::move(alias);
    row.outcome = outcome;
    row.result = std::move(result);
    row.time = u"2026-12-17 02:00:01";
    return row;
}

// Plants a finished run on disk before the program starts, so the program meets it as history. The
// process and main window are kept as members so that TearDown can close them even when a failed
// assertion ends the test early.
class PastRunsProgram : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // This test's run alone in the records folder, as a finished logout left it.
        const Text runs = Win32RunsFolder().Prepare();
        WIN32_FIND_DATAW found;
        HANDLE h = FindFirstFileW(Wide(runs + u"\\*"), &found);
        if (h != INVALID_HANDLE_VALUE) {
            // The listing also returns the "." and ".." entries. DeleteFileW fails on those and
            // its result is ignored, so the loop needs no filter.
            do DeleteFileW(Wide(runs + u"\\" + FromWide(found.cFileName)));
            while (FindNextFileW(h, &found));
            FindClose(h);
        }
        RunHeader header;
        header.id = kRunId;
        header.version = u"3.0.19";
        header.user = u"MERVANE\\admin";
        header.machine = u"VMSERVER";
        header.program = RunProgram::Console;
        // The run list shows the task in brackets after the user, which is why the test expects
        // "MERVANE\admin (Ferrowind nightly)".
        header.task = u"Ferrowind nightly";
        header.action = RunAction::Logout;
        header.source = u"all";
        // Only the hour is given, and the test expects this start to be listed as 2026-12-17
        // 02:00:00.
        header.start = {.year = 2026, .month = 12, .day = 17, .hour = 2};
        header.end = CalendarTime{.year = 2026, .month = 12, .day = 17, .hour = 2, .minute = 1};
        // The numbers have to agree with the rows written below: 2 done + 1 failed + 1 not found =
        // 4 ticked, so no ticked row is left without a recorded outcome.
        header.ticked = 4;
        header.counts = {.done = 2, .failed = 1, .notFound = 1};
        header.state = RunState::Finished;
        header.logOffset = 0;
        Win32Files files;
        files.WriteAllBytes(HeaderPath(runs, kRunId), HeaderJson(header));
        files.WriteAllBytes(RecordPath(runs, kRunId),
                            RecordFileBytes({Recorded(u"jsmith", Outcome::Done, u"Done"),
                                             Recorded(u"adoe", Outcome::Failed, u"Failed: -2147467259 Unspecified"),
                                             Recorded(u"bking", Outcome::NotFound, u"Not found"),
                                             Recorded(u"carol", Outcome::Done, u"Done")}));
    }
    // The close is only posted, and only if the main window was found. A program that has not
    // ended after 10 seconds is terminated when program_ is destroyed with the fixture.
    void TearDown() override {
        if (program_ && main_) PostMessageW(main_, WM_CLOSE, 0, 0);
        if (program_) program_->WaitForExit(10000);
    }

    HWND Ctl(mainwin::Id id) const { return GetDlgItem(main_, IDC_MAIN_FIRST + id); }
    // Reads column 1 of every grid row, top to bottom, so comparisons check the order as well as
    // the content. The program must still be running, since ListViewText works through its process
    // handle.
    std::vector<std::wstring> Aliases() const {
        std::vector<std::wstring> aliases;
        const int rows = static_cast<int>(SendMessageW(Ctl(mainwin::gridSubscribers), LVM_GETITEMCOUNT, 0, 0));
        for (int item = 0; item < rows; ++item)
            aliases.push_back(ListViewText(program_->Handle(), Ctl(mainwin::gridSubscribers), item, 1));
        return aliases;
    }

    std::unique_ptr<ProgramProcess> program_;
    // Stays null until the test has found the window. The handle belongs to the program and is not
    // released here.
    HWND main_ = nullptr;
};

TEST_F(PastRunsProgram, LoadsARunsFailedRowsIntoTheGridAndAsksToRunThemAgain) {
    Prepare(kDirectory);
    program_ = std::make_unique<ProgramProcess>(Exe());
    main_ = program_->WaitForWindow(L"FerrowindMain", 20000);
    ASSERT_NE(main_, nullptr) << "no main window";
    // A visible main window does not mean that start-up is done. The switch list reaches two
    // entries once both integrations from kDirectory are in it.
    ASSERT_TRUE(WaitUntil(
        [&] { return SendMessageW(Ctl(mainwin::comSubscriberSwitch), CB_GETCOUNT, 0, 0) == 2; }, 10000));

    // Ctrl+H, the key of Tasks > Past runs...
    std::vector<WORD> keys;
    ASSERT_TRUE(ParseKeys(L"Ctrl+H", &keys));
    // This text only feeds the failure message below. Keys that do not arrive fail nothing by
    // themselves, because the menu command is tried next.
    std::wstring blocked;
    TypeKeys(program_->Id(), program_->Handle(), main_, keys, kTimeout, &blocked);
    HWND past = program_->WaitForWindow(L"FerrowindPastRuns", 10000);
    if (!past) {
        // Without a keyboard focus to type into, the menu's command does the same.
        PostMessageW(main_, WM_COMMAND, MAKEWPARAM(IDM_TASKS_PAST_RUNS, 0), 0);
        past = program_->WaitForWindow(L"FerrowindPastRuns", 10000);
    }
    ASSERT_NE(past, nullptr) << "no Past runs window (" << std::string(blocked.begin(), blocked.end()) << ")";
    EXPECT_EQ(WindowText(past), English(IDS_PAST_RUNS_TITLE));
    const auto ctl = [&](pastwin::Id id) { return GetDlgItem(past, 6000 + id); };
    const HWND list = ctl(pastwin::gridRuns);
    // Exactly one run can be listed, because SetUp emptied the folder before it wrote its own.
    ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_EQ(ListViewText(program_->Handle(), list, 0, 0), L"2026-12-17 02:00:00");
    EXPECT_EQ(ListViewText(program_->Handle(), list, 0, 1), English(IDS_PAST_ACTION_LOGOUT));
    EXPECT_EQ(ListViewText(program_->Handle(), list, 0, 3), L"MERVANE\\admin (Ferrowind nightly)");
    EXPECT_EQ(ListViewText(program_->Handle(), list, 0, 6), L"1");
    EXPECT_EQ(ListViewText(program_->Handle(), list, 0, 9), English(IDS_PAST_STATE_FINISHED));
    // The test never ticks this box itself, so it must already be ticked when the window opens.
    // The two-row result below depends on it.
    EXPECT_EQ(SendMessageW(ctl(pastwin::chkNotDoneOnly), BM_GETCHECK, 0, 0), BST_CHECKED);

    // Load: the window closes, the rows come in, and the run's question follows.
    PostMessageW(ctl(pastwin::cmdLoad), BM_CLICK, 0, 0);
    // The click was posted because a sent one could keep the test waiting inside the program's
    // handler for as long as the question stays open.
    HWND ask = program_->WaitForMessageBox(kTimeout);
    ASSERT_NE(ask, nullptr) << "no question before the run";
    EXPECT_FALSE(IsWindow(past));
    // Of the four recorded rows jsmith and carol are done, which leaves two for the question to
    // name.
    EXPECT_NE(MessageBoxText(ask).find(L"2"), std::wstring::npos) << MessageBoxText(ask);
    EXPECT_EQ(Aliases(), (std::vector<std::wstring>{L"adoe", L"bking"}));
    // Answering No ends the test's run before any logout. The checks after it show that refusing
    // keeps the loaded rows and their ticks.
    PressBoxButton(ask, IDNO);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(ask); }, 10000));
    EXPECT_EQ(Aliases(), (std::vector<std::wstring>{L"adoe", L"bking"}));
    for (int row = 0; row < 2; ++row) EXPECT_TRUE(ListViewTicked(Ctl(mainwin::gridSubscribers), row)) << row;
    // Nothing was acted on.
    EXPECT_EQ(Journal().find("NotifierService.Logout"), std::string::npos);
}

}  // namespace
}  // namespace fw::testing
