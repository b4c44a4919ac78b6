// The real Ferrowind.exe against the stand-in: each row's result after a run
// with failures, Select Failed and the retry of only those rows, a long run
// stopped between two subscribers (by Stop and by Exit), and the grid saved
// as a CSV file and read back through the CSV source.
#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/OwnDialogs.h"
#include "ProgramDriver.h"
#include "ProgramFixture.h"
#include "ui/layout/MainWindowRes.h"
#include "ui/layout/MainWindowLayout.h"

namespace fw::testing {
namespace {

using namespace fw::mainwin;

// Milliseconds. It bounds each synchronous click and each wait for a message box, so a program
// that hangs fails the test instead of blocking it.
constexpr DWORD kTimeout = 60000;
// Subitem 0 is not read as text here; 1 to 7 run from the alias to the COS, which is why loops
// over a row's own data start at 1 and stop before this one.
constexpr int kResultItem = 8;  // the ListView's last column

// adoe's first logout fails; bking is not a subscriber; carol stays unticked.
constexpr char kFailures[] = R"({
  "registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1"},
  "server": {"state": 32, "homeServerId": 1001},
  "subscribers": [
    {"alias": "jsmith", "extension": "4101"},
    {"alias": "adoe", "extension": "4102"},
    {"alias": "bking", "extension": "4103", "tags": {"0x0FFE0003": {"i32": 5}}},
    {"alias": "carol", "extension": "4104"}
  ],
  "faults": [{"on": "NotifierService.Logout", "ref": "adoe", "nth": 1, "description": "Notifier busy"}]
})";

// Enough subscribers that a resync run (0.2 s each) lasts well beyond the stop.
std::string LongDirectory(int count) {
    // Row i gets alias u(100 + i) and extension 5000 + i, so i = 3 gives u103 and 5003. The text
    // ends in "]}", and one test relies on that last brace to insert more top-level JSON before
    // it.
    std::ostringstream out;
    out << R"({"registry": {"version": "0x00040000", "connector": "QlZellExchange.QlZellExchange.1"},)"
        << R"("server": {"state": 32, "homeServerId": 1001}, "subscribers": [)";
    for (int i = 0; i < count; ++i)
        out << (i ? "," : "") << R"({"alias": "u)" << 100 + i << R"(", "extension": ")" << 5000 + i << "\"}";
    out << "]}";
    return out.str();
}

// Lines of the stand-in's journal for one call, by the alias they concern.
std::vector<std::string> CallAliases(const std::string& journal, const std::string& call) {
    // The aliases come back in journal order with repeats kept, so callers can compare sequences
    // and can take the count before a run as the place where that run's calls start.
    std::vector<std::string> aliases;
    std::istringstream in(journal);
    // The alias has to follow the call's name directly in the line; lines of other calls don't
    // match and are skipped.
    const std::regex line("\"call\":\"" + call + "\",\"alias\":\"([^\"]*)\"");
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_search(l, m, line)) aliases.push_back(m[1]);
    }
    return aliases;
}

class WorkingListProgram : public ProgramTest {
protected:
    // The log of an earlier test goes first, so that text found by ProgramLog() was written by
    // this test's program. A log that isn't there is no error.
    void SetUp() override {
        ProgramTest::SetUp();
        DeleteFileW(kProgramLogPath);
    }
    // WM_CLOSE is posted, not sent, so a program stuck in a handler can't hold up the teardown;
    // the wait that follows is bounded at 10 s. After a run ended by Exit the window is already
    // gone and only the wait is left.
    void TearDown() override {
        if (program_ && main_ && IsWindow(main_)) PostMessageW(main_, WM_CLOSE, 0, 0);
        if (program_) program_->WaitForExit(10000);
    }

    // Prepares the fixture, starts the program on it and fills the grid from the source selected
    // at start-up. The ASSERTs leave only this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void Start(const std::string& fixture, int rows) {
        Prepare(fixture);
        program_ = std::make_unique<ProgramProcess>(Exe());
        main_ = program_->WaitForWindow(L"FerrowindMain", 20000);
        ASSERT_NE(main_, nullptr) << "no main window";
        // The main window can be found before its controls are showing, and a click must not come
        // earlier than that.
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(Ctl(cmdAddToGrid)) != FALSE; }, 10000));
        Press(cmdAddToGrid);
        ASSERT_EQ(Items(), rows);
    }

    HWND Ctl(Id id) const { return GetDlgItem(main_, IDC_MAIN_FIRST + id); }
    // Sends the click and returns when its handler has finished, so the grid can be read straight
    // afterwards. It doesn't suit a command that opens a modal box: the handler would not return
    // until the box was answered, and the call would run into the timeout. Such commands get a
    // posted BM_CLICK instead.
    void Press(Id id) const {
        DWORD_PTR ignored = 0;
        ASSERT_NE(SendMessageTimeoutW(Ctl(id), BM_CLICK, 0, 0, SMTO_NORMAL, kTimeout, &ignored), 0)
            << kControls[id].name << " did not finish";
    }
    int Items() const { return static_cast<int>(SendMessageW(Ctl(gridSubscribers), LVM_GETITEMCOUNT, 0, 0)); }
    // An item's text is returned through a pointer, which the system does not carry over between
    // processes for ListView messages; hence the program's process handle. The count and the state
    // come back as plain return values and need no such help.
    std::wstring Cell(int item, int subItem) const { return ListViewText(program_->Handle(), Ctl(gridSubscribers), item, subItem); }
    bool Ticked(int item) const {
        // The state image index sits in bits 12 to 15. For a ListView's check boxes 1 is unticked
        // and 2 is ticked, so 0x2000 >> 12 = 2 means ticked.
        return (SendMessageW(Ctl(gridSubscribers), LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_STATEIMAGEMASK) >> 12) == 2;
    }
    std::vector<std::wstring> Results() const {
        std::vector<std::wstring> out;
        for (int i = 0; i < Items(); ++i) out.push_back(Cell(i, kResultItem));
        return out;
    }
    std::vector<bool> Ticks() const {
        std::vector<bool> out;
        for (int i = 0; i < Items(); ++i) out.push_back(Ticked(i));
        return out;
    }

    // Answers the summary and the question of a run that has been started;
    // returns the summary.
    std::wstring FinishRun() { return AnswerRunBoxes(*program_, kTimeout, false); }

    std::unique_ptr<ProgramProcess> program_;
    HWND main_ = nullptr;
};

// Of the three ticked rows adoe fails through the fault and bking because it is no subscriber,
// which makes two errors. On the retry the fault is used up (nth 1), so adoe succeeds and only
// bking still counts.
TEST_F(WorkingListProgram, FailuresShowRowByRowAndSelectFailedRetriesOnlyThem) {
    ASSERT_NO_FATAL_FAILURE(Start(kFailures, 4));
    EXPECT_EQ(drive::ShownCaption(WindowText(Ctl(cmdSelectFailed))), L"Select Failed");
    EXPECT_FALSE(IsWindowEnabled(Ctl(cmdSelectFailed)));
    EXPECT_EQ(Results(), (std::vector<std::wstring>{L"", L"", L"", L""}));
    // Rows stand in fixture order, so carol is item 3. Her result must stay blank through both
    // runs.
    PressSpaceOnListViewItem(program_->Handle(), Ctl(gridSubscribers), 3);  // carol unticked

    StartRun(*program_, Ctl(cmdLogOutUsers), kTimeout);
    EXPECT_EQ(FinishRun(), L"Selected users logged out. 2 error(s) encountered in logout process.");
    // The number is 0x80004005 (E_FAIL) printed as a signed 32-bit value; the fixture's fault
    // names only a description.
    EXPECT_EQ(Results(), (std::vector<std::wstring>{L"Done", L"Failed: -2147467259 Notifier busy",
                                                    L"Not a subscriber", L""}));
    EXPECT_TRUE(IsWindowEnabled(Ctl(cmdSelectFailed)));

    Press(cmdSelectFailed);
    EXPECT_EQ(Ticks(), (std::vector<bool>{false, true, true, false}));

    // The journal goes on across runs, so the calls already there are counted and cut off below.
    // What remains must be adoe alone: jsmith was not ticked again, and bking never gets as far as
    // a logout call.
    const size_t before = CallAliases(Journal(), "NotifierService.Logout").size();
    StartRun(*program_, Ctl(cmdLogOutUsers), kTimeout);
    EXPECT_EQ(FinishRun(), L"Selected users logged out. 1 error(s) encountered in logout process.");
    const std::vector<std::string> logouts = CallAliases(Journal(), "NotifierService.Logout");
    EXPECT_EQ(std::vector<std::string>(logouts.begin() + static_cast<std::ptrdiff_t>(before), logouts.end()),
              std::vector<std::string>{"adoe"});
    // A new run clears the results of rows it doesn't touch: jsmith's "Done" from the first run is
    // gone.
    EXPECT_EQ(Results(), (std::vector<std::wstring>{L"", L"Done", L"Not a subscriber", L""}));
    EXPECT_TRUE(program_->Running());
}

// A long resync run, stopped by the Stop button, by Esc and by Exit: it ends
// after the subscriber in progress (both its resyncs made), with the stop in
// the log before the completion line.
TEST_F(WorkingListProgram, ALongRunStopsBetweenTwoSubscribers) {
    constexpr int kRows = 40;
    // With several subscribers in flight their calls would mix in the journal, and the check
    // further down that calls come in pairs per alias would not hold.
    const MachineInFlight oneAtATime(1);  // between two subscribers: one in flight
    ASSERT_TRUE(oneAtATime.Set());
    ASSERT_NO_FATAL_FAILURE(Start(LongDirectory(kRows), kRows));
    EXPECT_FALSE(IsWindowVisible(Ctl(cmdStop)));

    enum class By { Stop, Esc, Exit };
    // Exit comes last because it ends the program; after Stop and Esc the same program has to be
    // ready for another run.
    for (const By by : {By::Stop, By::Esc, By::Exit}) {
        const bool byExit = by == By::Exit;
        SCOPED_TRACE(by == By::Stop ? "Stop" : by == By::Esc ? "Esc" : "Exit");
        const size_t before = CallAliases(Journal(), "NotifierService.Resync").size();
        StartRun(*program_, Ctl(cmdResyncSubscribers), kTimeout);
        // Five new calls mean two subscribers with both resyncs made and a third begun. As that
        // one must still be finished, at least six calls, or three subscribers, are expected in
        // the end.
        ASSERT_TRUE(WaitUntil([&] { return CallAliases(Journal(), "NotifierService.Resync").size() >= before + 5; },
                              kTimeout));
        EXPECT_TRUE(IsWindowVisible(Ctl(cmdStop)));
        EXPECT_EQ(drive::ShownCaption(WindowText(Ctl(cmdStop))), L"Stop");
        if (byExit) {
            // Posted, since the click opens a question and a sent message would not return until
            // it was answered.
            PostMessageW(Ctl(cmdExit), BM_CLICK, 0, 0);
            HWND ask = program_->WaitForMessageBox(kTimeout);
            ASSERT_NE(ask, nullptr);
            EXPECT_EQ(MessageBoxText(ask),
                      L"A run is in progress. Stop it after the current subscriber and exit when it has ended?");
            PressOk(ask);
            // The box has to be gone before FinishRun looks for the next one, or it could find
            // this one again.
            ASSERT_TRUE(WaitUntil([&] { return !IsWindow(ask); }, 10000));
        } else if (by == By::Esc) {
            // Posted to the grid so that the key passes through the program's message loop, which
            // a sent message would bypass.
            PostMessageW(Ctl(gridSubscribers), WM_KEYDOWN, VK_ESCAPE, 0);
        } else {
            PostMessageW(Ctl(cmdStop), BM_CLICK, 0, 0);
        }
        // The summary reads the same as after a full run; the stop itself is told only by the log.
        EXPECT_EQ(FinishRun(), L"Selected users logged back in. 0 error(s) encountered in resync process.");

        std::vector<std::string> resyncs = CallAliases(Journal(), "NotifierService.Resync");
        // Drops the calls of the earlier runs. Each run starts again at the first row, so the
        // remaining pairs begin at u100 every time.
        resyncs.erase(resyncs.begin(), resyncs.begin() + static_cast<std::ptrdiff_t>(before));
        ASSERT_EQ(resyncs.size() % 2, 0u) << "a subscriber was left between its two resyncs";
        const size_t done = resyncs.size() / 2;
        EXPECT_LT(done, static_cast<size_t>(kRows));
        for (size_t i = 0; i < done; ++i) {
            EXPECT_EQ(resyncs[2 * i], "u" + std::to_string(100 + i));
            EXPECT_EQ(resyncs[2 * i + 1], resyncs[2 * i]);
        }
        // The three lines must follow each other directly. With three subscribers done the middle
        // one reads "Stopped by the user after 3 of 40 rows."
        const std::string stopped = "Resynced user OK.\r\nStopped by the user after " + std::to_string(done) +
                                    " of " + std::to_string(kRows) + " rows.\r\nUser resync process complete at:";
        EXPECT_NE(ProgramLog().find(stopped), std::string::npos) << ProgramLog();
        if (byExit) {
            EXPECT_TRUE(program_->WaitForExit(20000)) << "Exit after the run did not end the program";
        } else {
            // Guards the index below: with nothing done, done - 1 would wrap round to a huge
            // value.
            ASSERT_GT(done, 0u);
            const std::vector<std::wstring> results = Results();
            // The border between done and not done lies exactly here. In the second run the blank
            // row also shows that results of the first were cleared, if that one got further.
            EXPECT_EQ(results[done - 1], L"Done");
            EXPECT_EQ(results[done], L"");
            EXPECT_FALSE(IsWindowVisible(Ctl(cmdStop)));
            EXPECT_TRUE(program_->Running());
        }
    }
}

TEST_F(WorkingListProgram, ASavedListReadsBackAsTheSameGrid) {
    ASSERT_NO_FATAL_FAILURE(Start(kFailures, 4));
    StartRun(*program_, Ctl(cmdLogOutUsers), kTimeout);
    FinishRun();  // results to save with the rows
    std::vector<std::vector<std::wstring>> shown;
    for (int i = 0; i < Items(); ++i) {
        std::vector<std::wstring> cells;
        for (int sub = 1; sub < kResultItem; ++sub) cells.push_back(Cell(i, sub));
        shown.push_back(cells);
    }

    const std::wstring path = dir_ + L"\\saved list.csv";
    // An old file would satisfy the wait below before the program had written anything, and could
    // bring up a question about overwriting.
    DeleteFileW(path.c_str());
    EXPECT_EQ(drive::ShownCaption(WindowText(Ctl(cmdSaveList))), L"Save list...");
    PostMessageW(Ctl(cmdSaveList), BM_CLICK, 0, 0);
    HWND dialog = program_->WaitForMessageBox(kTimeout);
    ASSERT_NE(dialog, nullptr) << "no save dialog";
    // A name typed while the dialog is still filling itself could be overwritten, so the test
    // waits first.
    ASSERT_TRUE(WaitForFileDialogFilled(dialog));
    EXPECT_EQ(WindowText(dialog), L"Save the grid as a CSV file");
    HWND name = FileDialogNameBox(dialog);
    // The system carries WM_SETTEXT's string across processes itself, so a pointer of this process
    // will do.
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; },
                          20000));
    // Binary mode keeps the \r\n line ends that the checks below search for.
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(file.substr(0, file.find("\r\n")),
              "alias,Display Name,First Name,Last Name,Extension,Home Server,COS,Result");
    EXPECT_NE(file.find("\r\nadoe,"), std::string::npos) << file;
    EXPECT_NE(file.find(",Failed: -2147467259 Notifier busy\r\n"), std::string::npos) << file;

    Press(cmdClearGrid);
    ASSERT_EQ(Items(), 0);
    EXPECT_FALSE(IsWindowVisible(Ctl(lblCsvStatus)));
    SetWindowTextW(Ctl(txtCSVPath), path.c_str());
    Press(optSubscribersInCSV);
    Press(cmdAddToGrid);
    ASSERT_EQ(Items(), 4);
    for (int i = 0; i < Items(); ++i) {
        SCOPED_TRACE(i);
        // shown leaves out subitem 0, so subitem 1 is at index 0 and subitem 7 at index 6.
        for (int sub = 1; sub < kResultItem; ++sub) EXPECT_EQ(Cell(i, sub), shown[static_cast<size_t>(i)][static_cast<size_t>(sub - 1)]);
        // The file has a Result column, but rows read back start without a result.
        EXPECT_EQ(Cell(i, kResultItem), L"");
    }
    EXPECT_TRUE(IsWindowVisible(Ctl(lblCsvStatus)));
    // The header line is not counted: the file holds it and four rows, and four lines are
    // reported.
    EXPECT_EQ(WindowText(Ctl(lblCsvStatus)),
              L"CSV file: 4 lines read, 4 rows added; not found: 0, ambiguous: 0, refused: 0, already in the grid: 0.");
    EXPECT_TRUE(IsWindowVisible(Ctl(cmdCsvDetails)));
}

// The directory stops answering after two subscribers of "All Subscribers":
// the two rows stay, and a message names the source, the count and the error.
TEST_F(WorkingListProgram, AWalkThatBreaksOffKeepsItsRowsAndSaysSo) {
    std::string fixture = LongDirectory(5);
    // Inserted before the closing brace, "faults" becomes a neighbour of "subscribers". The third
    // item fails, so u100 and u101 have been delivered by then.
    fixture.insert(fixture.size() - 1, R"(, "faults": [{"on": "SubscriberEnumerator._NewEnum", "item": 3,
        "error": "0x80010108", "description": "The object invoked has disconnected from its clients."}])");
    // Start() can't be used here: its synchronous click would wait on the message box this test
    // expects.
    Prepare(fixture);
    program_ = std::make_unique<ProgramProcess>(Exe());
    main_ = program_->WaitForWindow(L"FerrowindMain", 20000);
    ASSERT_NE(main_, nullptr) << "no main window";
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(Ctl(cmdAddToGrid)) != FALSE; }, 10000));
    PostMessageW(Ctl(cmdAddToGrid), BM_CLICK, 0, 0);
    HWND box = program_->WaitForMessageBox(kTimeout);
    ASSERT_NE(box, nullptr) << "no message";
    // The description's own full stop is dropped inside the brackets, and the error keeps the
    // fixture's hexadecimal form.
    EXPECT_EQ(MessageBoxText(box),
              L"The subscribers of 'All Subscribers' were read only in part: 2 had been offered to the grid when the "
              L"directory failed with error 0x80010108 (The object invoked has disconnected from its clients). The "
              L"selection is incomplete.");
    EXPECT_EQ(Items(), 2);  // shown behind the message
    PressOk(box);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 10000));
    EXPECT_EQ(Cell(0, 1), L"u100");
    EXPECT_EQ(Cell(1, 1), L"u101");
    EXPECT_EQ(WindowText(Ctl(txtUsersInGrid)), L"2");
}

}  // namespace
}  // namespace fw::testing
