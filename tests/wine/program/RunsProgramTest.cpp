// The real Ferrowind.exe runs its logout and resync runs on the ticked rows:
// the notifier and the lamp devices see the calls in the stand-in's journal,
// the log file gets one headed section per run, and the closing questions
// end the run or open the log in Notepad.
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
#include "ui/MainWindowRes.h"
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
        Press(cmdView);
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
        const int rows = static_cast<int>(SendMessageW(Ctl(myGrid), LVM_GETITEMCOUNT, 0, 0));
        for (int item = 0; item < rows; ++item)
            aliases.push_back(ListViewText(program_->Handle(), Ctl(myGrid), item, 1));
        return aliases;
    }

    // Starts a run from its button and answers its two boxes: the summary,
    // whose text it returns, and the question whether to view the log.
    std::wstring Run(Id button, bool viewLog) {
        PostMessageW(Ctl(button), BM_CLICK, 0, 0);  // the handler waits in its boxes
        return AnswerRunBoxes(*program_, kBoxTimeout, viewLog);
    }

    std::unique_ptr<ProgramProcess> program_;
    HWND main_ = nullptr;
};

TEST_F(RunsProgram, LogoutForcedLogoutAndResyncActOnTheTickedRowsAndAppendToTheLog) {
    ASSERT_NO_FATAL_FAILURE(StartWithAllSubscribers());
    EXPECT_EQ(WindowText(Ctl(cmdLogOutUsers)), L"Log Out Subscribers");
    EXPECT_EQ(WindowText(Ctl(chkForceLampOff)), L"Force MWI off when logging subscribers out.");
    EXPECT_EQ(WindowText(Ctl(cmdResyncSubscribers)), L"Resynch Subscribers");
    PressSpaceOnListViewItem(program_->Handle(), Ctl(myGrid), 3);  // carol unticked

    // The plain logout run: one notifier logout per ticked row, no lamp work.
    EXPECT_EQ(Run(cmdLogOutUsers, false), L"Selected users logged out. 0 error(s) encountered in logout process.");
    const std::vector<Call> plain = Calls(Journal());
    for (const char* alias : {"jsmith", "adoe", "bking"}) {
        SCOPED_TRACE(alias);
        EXPECT_EQ(CallsFor(plain, alias), std::vector<std::string>{"NotifierService.Logout"});
    }
    EXPECT_TRUE(CallsFor(plain, "carol").empty());
    {
        const auto sections = LogSections(ProgramLog());
        ASSERT_EQ(sections.size(), 1u) << ProgramLog();
        ExpectSection(sections[0], {
                                       "Starting log out process at:<when>",
                                       "     Attempting to log out user with alias=jsmith and ObjectID=<id>",
                                       "          Logged user out of the notifier table.",
                                       "     Attempting to log out user with alias=adoe and ObjectID=<id>",
                                       "          Logged user out of the notifier table.",
                                       "     Attempting to log out user with alias=bking and ObjectID=<id>",
                                       "          Logged user out of the notifier table.",
                                       "",
                                       "User logout process complete at:<when>",
                                       "",
                                   });
    }

    // Lamps forced off: each lamp with a string of its own gets the full
    // sequence around the run's own logout; bking's is skipped, counted once.
    Press(chkForceLampOff);
    ASSERT_EQ(SendMessageW(Ctl(chkForceLampOff), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(Run(cmdLogOutUsers, false), L"Selected users logged out. 1 error(s) encountered in logout process.");
    std::vector<Call> forced = Calls(Journal());
    forced.erase(forced.begin(), forced.begin() + static_cast<std::ptrdiff_t>(plain.size()));
    for (const char* alias : {"jsmith", "adoe"}) {
        SCOPED_TRACE(alias);
        EXPECT_EQ(CallsFor(forced, alias), (std::vector<std::string>{
                                               "NotifierService.Logout",
                                               "MessageWaitingDevice.Set 0x62580003 1649934339,0 \"VT_I4\",\"VT_I2\"",
                                               "MessageWaitingDevice.Set 0x6254000B 1649672203,1 \"VT_I4\",\"VT_I2\"",
                                               "MessageWaitingDevice.Commit",
                                               "Subscriber.Refresh",
                                               "NotifierService.Resync",
                                               "MessageWaitingDevice.Set 0x62580003 1649934339,2 \"VT_I4\",\"VT_I2\"",
                                               "MessageWaitingDevice.Commit",
                                               "Subscriber.Refresh",
                                               "NotifierService.Logout",
                                           }));
    }
    EXPECT_EQ(CallsFor(forced, "bking"), std::vector<std::string>{"NotifierService.Logout"});
    EXPECT_TRUE(CallsFor(forced, "carol").empty());
    {
        const auto sections = LogSections(ProgramLog());
        ASSERT_EQ(sections.size(), 2u) << ProgramLog();
        ExpectSection(
            sections[1],
            {
                "Starting log out process at:<when>",
                "     Attempting to log out user with alias=jsmith and ObjectID=<id>",
                "          Attempting to turn off lamp for this user.",
                "          attempting to queue MWI off request for this user using MWI string=4101",
                "          MWI off request queued.",
                "          Logged user out of the notifier table.",
                "     Attempting to log out user with alias=adoe and ObjectID=<id>",
                "          Attempting to turn off lamp for this user.",
                "          attempting to queue MWI off request for this user using MWI string=4200",
                "          MWI off request queued.",
                "          Logged user out of the notifier table.",
                "     Attempting to log out user with alias=bking and ObjectID=<id>",
                "          Attempting to turn off lamp for this user.",
                "(error) Skipping MWI off command.  MWI string=",
                "          Logged user out of the notifier table.",
                "",
                "User logout process complete at:<when>",
                "",
            });
    }

    // The resync run: two resyncs per ticked row, no lamp work although the
    // box is still ticked, and a count of its own errors only.
    EXPECT_EQ(Run(cmdResyncSubscribers, false),
              L"Selected users logged back in. 0 error(s) encountered in resync process.");
    std::vector<Call> resync = Calls(Journal());
    resync.erase(resync.begin(), resync.begin() + static_cast<std::ptrdiff_t>(plain.size() + forced.size()));
    for (const char* alias : {"jsmith", "adoe", "bking"}) {
        SCOPED_TRACE(alias);
        EXPECT_EQ(CallsFor(resync, alias),
                  (std::vector<std::string>{"NotifierService.Resync", "NotifierService.Resync"}));
    }
    EXPECT_EQ(Count(resync, "NotifierService.Resync", "carol"), 0);
    EXPECT_EQ(resync.size(), 6u);
    const auto sections = LogSections(ProgramLog());
    ASSERT_EQ(sections.size(), 3u) << ProgramLog();
    ExpectSection(sections[2], {
                                   "Starting resync process at:<when>",
                                   "     Attempting to resync user with alias=jsmith and ObjectID=<id>",
                                   "         Resynced user OK.",
                                   "     Attempting to resync user with alias=adoe and ObjectID=<id>",
                                   "         Resynced user OK.",
                                   "     Attempting to resync user with alias=bking and ObjectID=<id>",
                                   "         Resynced user OK.",
                                   "User resync process complete at:<when>",
                                   "",
                               });
    EXPECT_TRUE(program_->Running());
}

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
