// "Command line..." and "Schedule..." on real controls: the line for a class
// of service with a blank in its name for both shells, the run and the
// ticked rows' file changing it, Copy; a task made from the window's
// choices (its action, account and limit), listed in words, its password
// handed on and forgotten, deleted after the question.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakeResourceStrings.h"
#include "fakes/FakeTaskScheduler.h"
#include "program/CommandLineFor.h"
#include "ui/CommandLineWindow.h"
#include "ui/ScheduleWindow.h"
#include "win32/WideText.h"

namespace fw::ui {
namespace {

// Drives the command line and schedule windows through real window messages and checks the command
// lines, notes and tasks that come out. Each test starts from the selection that GoldPlan() builds
// over the fixture's lists, hands it to a window's Create, then sets controls the way a user would
// and reads the result back. The windows take their strings and message boxes from fakes, and the
// schedule window registers its tasks with a fake scheduler, so nothing reaches the machine's own
// Task Scheduler. The clipboard is the real one.
constexpr char16_t kProgram[] = u"C:\\Program Files\\Ferrowind\\FerrowindCmd.exe";

// GetWindowTextW returns the length without the closing NUL, so an empty control gives an empty
// Text. The buffer holds 1023 characters and the NUL; a longer text would come back cut off.
Text TextOf(HWND h) {
    wchar_t buffer[1024] = {};
    const int n = GetWindowTextW(h, buffer, 1024);
    return FromWide(buffer, static_cast<size_t>(n));
}

// Empties the queue of this thread without ever waiting: PeekMessageW returns false once nothing
// is left, which ends the loop.
void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

class UnattendedWindowsTest : public ::testing::Test {
protected:
    // The ids and the names differ on purpose: the expected lines below carry the name, not the
    // id. The blank in the first name is what forces the quoting.
    UnattendedWindowsTest() {
        lists_.classesOfService.Add(u"cos-gold", u"Gold Plan");
        lists_.classesOfService.Add(u"cos-staff", u"Staff");
    }
    // The selection points at lists_ rather than holding its own lists, so a test that changes
    // lists_ must do so before Create reads them. The ticks are left at their defaults here; the
    // test about ticks sets them itself.
    UnattendedSelection GoldPlan() {
        return {.input = {.source = SelectionSource::ClassOfService, .classOfService = 0},
                .lists = &lists_,
                .rows = 1200,
                .programPath = kProgram,
                .outPath = u"C:\\Results\\night.csv"};
    }
    // CB_SETCURSEL changes the entry without telling the parent, so the CBN_SELCHANGE a user's
    // pick would cause is sent by hand. Without it the window would not hear of the choice.
    // Entries count from 0.
    void Choose(HWND combo, int entry) {
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    }

    // Members are built in the order they are declared, so the resources, boxes and library handle
    // must stay above strings_, which is constructed from them.
    FakeResourceStrings resources_;
    FakeMessageBoxes boxes_;
    LibraryHandle library_ = 0;
    StringTable strings_{resources_, boxes_, library_};
    SelectionLists lists_;
};

TEST_F(UnattendedWindowsTest, CommandLineForAClassOfServiceWithABlankInItsName) {
    CommandLineWindow window(GetModuleHandleW(nullptr), {.strings = strings_, .boxes = boxes_});
    ASSERT_TRUE(window.Create(nullptr, GoldPlan()));
    // For cmd only the parts with a blank are quoted: the program's path and the class's name are,
    // the result path is not.
    EXPECT_EQ(window.LineFor(Shell::Cmd),
              u"\"C:\\Program Files\\Ferrowind\\FerrowindCmd.exe\" logout --cos \"Gold Plan\" --out "
              u"C:\\Results\\night.csv");
    // PowerShell would take a quoted path at the start of a line for a plain string; the & makes
    // it a command. The result path is quoted here although it has no blank.
    EXPECT_EQ(window.LineFor(Shell::PowerShell),
              u"& 'C:\\Program Files\\Ferrowind\\FerrowindCmd.exe' logout --cos 'Gold Plan' --out "
              u"'C:\\Results\\night.csv'");
    EXPECT_EQ(TextOf(window.ControlAt(cmdlinewin::lblNote)), u"");

    Choose(window.ControlAt(cmdlinewin::comRun), 1);
    // Only the part that changes with the run is searched for; the rest of the line is compared in
    // full above.
    EXPECT_NE(window.LineFor(Shell::Cmd).find(u"logout --cos \"Gold Plan\" --lamps-off"), Text::npos);
    Choose(window.ControlAt(cmdlinewin::comRun), 2);
    SetWindowTextW(window.ControlAt(cmdlinewin::txtOut), L"D:\\R&D results\\out.csv");
    // Outside quotes cmd reads & as the end of one command and the start of the next, so the path
    // must be quoted as a whole. Entry 2 has also turned logout into resync.
    EXPECT_EQ(window.LineFor(Shell::Cmd),
              u"\"C:\\Program Files\\Ferrowind\\FerrowindCmd.exe\" resync --cos \"Gold Plan\" --out "
              u"\"D:\\R&D results\\out.csv\"");

    // Copy puts the line on the clipboard as it is shown.
    SendMessageW(window.ControlAt(cmdlinewin::cmdCopyPowerShell), BM_CLICK, 0, 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The handle still belongs to the clipboard: it is locked, copied and unlocked, but must not
    // be freed. The copy into a Text comes before the unlock, since the pointer holds only while
    // the memory is locked.
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    const Text copied = FromWide(static_cast<const wchar_t*>(GlobalLock(data)));
    GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(copied, window.LineFor(Shell::PowerShell));
}

TEST_F(UnattendedWindowsTest, TicksThatDifferFromTheSourceLeadToTheirCsvFile) {
    UnattendedSelection selection = GoldPlan();
    selection.ticksDiffer = true;
    selection.ticked = 3;
    selection.rows = 5;
    // Declared before the window, so the counter that the callback refers to outlives the window
    // that calls it.
    int saves = 0;
    selection.saveTickedRows = [&]() -> std::optional<Text> {
        ++saves;
        return u"C:\\Lists\\ticked rows.csv";
    };
    CommandLineWindow window(GetModuleHandleW(nullptr), {.strings = strings_, .boxes = boxes_});
    ASSERT_TRUE(window.Create(nullptr, selection));
    // Before saving, the note gives the ticked rows against all rows, here 3 of 5, and the save
    // button is enabled.
    EXPECT_NE(TextOf(window.ControlAt(cmdlinewin::lblNote)).find(u"(3 of 5)"), Text::npos);
    EXPECT_TRUE(IsWindowEnabled(window.ControlAt(cmdlinewin::cmdSaveTicked)));
    SendMessageW(window.ControlAt(cmdlinewin::cmdSaveTicked), BM_CLICK, 0, 0);
    EXPECT_EQ(saves, 1);
    // Once the callback has given a path, --csv with that file takes the place of --cos. The blank
    // in the file's name brings the quotes.
    EXPECT_EQ(window.LineFor(Shell::Cmd),
              u"\"C:\\Program Files\\Ferrowind\\FerrowindCmd.exe\" logout --csv \"C:\\Lists\\ticked rows.csv\" --out "
              u"C:\\Results\\night.csv");
    EXPECT_NE(TextOf(window.ControlAt(cmdlinewin::lblNote)).find(u"C:\\Lists\\ticked rows.csv"), Text::npos);
}

// The line names a class by its name alone, so two ids under one name leave it open which is
// meant. The line is then empty, the copy button is disabled and the note gives the reason.
TEST_F(UnattendedWindowsTest, ASelectionWithoutALineSaysWhy) {
    lists_.classesOfService.Add(u"cos-gold-2", u"Gold Plan");  // two of one name
    CommandLineWindow window(GetModuleHandleW(nullptr), {.strings = strings_, .boxes = boxes_});
    ASSERT_TRUE(window.Create(nullptr, GoldPlan()));
    EXPECT_EQ(window.LineFor(Shell::Cmd), u"");
    EXPECT_FALSE(IsWindowEnabled(window.ControlAt(cmdlinewin::cmdCopyCmd)));
    EXPECT_EQ(TextOf(window.ControlAt(cmdlinewin::lblNote)), strings_.Load(IDS_CMDLINE_NAME_NOT_UNIQUE));
}

TEST_F(UnattendedWindowsTest, ScheduleMakesListsAndDeletesATask) {
    FakeTaskScheduler scheduler;
    ScheduleWindow window(GetModuleHandleW(nullptr),
                          {.strings = strings_, .boxes = boxes_, .scheduler = scheduler});
    ASSERT_TRUE(window.Create(nullptr, GoldPlan()));
    const HWND list = window.ControlAt(schedwin::gridTasks);
    EXPECT_EQ(ListView_GetItemCount(list), 0);
    // The box shows the arguments only, without the program and without the --task part that is
    // added when the task is created.
    EXPECT_EQ(TextOf(window.ControlAt(schedwin::txtCommand)),
              u"logout --cos \"Gold Plan\" --out C:\\Results\\night.csv");

    SetWindowTextW(window.ControlAt(schedwin::txtName), L"Nightly Gold");
    SetWindowTextW(window.ControlAt(schedwin::txtDate), L"2026-12-21");
    SetWindowTextW(window.ControlAt(schedwin::txtTime), L"1:30");
    Choose(window.ControlAt(schedwin::comRepeat), 2);
    SendMessageW(window.ControlAt(schedwin::cmdCreate), BM_CLICK, 0, 0);
    ASSERT_EQ(scheduler.tasks.size(), 1u);
    // Read only before the second task is created, as adding to the list could move its elements.
    const TaskDefinition& task = scheduler.tasks[0].definition;
    EXPECT_EQ(task.name, u"Nightly Gold");
    EXPECT_EQ(task.program, kProgram);
    // The run's record names the task that started it.
    EXPECT_EQ(task.arguments, u"logout --cos \"Gold Plan\" --out C:\\Results\\night.csv --task \"Nightly Gold\"");
    // No account was typed, so the task runs as SYSTEM and no password is passed on.
    EXPECT_EQ(task.userId, u"SYSTEM");
    EXPECT_EQ(task.trigger.repeat, TaskRepeat::Weekly);
    // The hour typed as 1:30 is padded to two digits and joined to the date. The weekday below
    // follows from that date, which is a Monday.
    EXPECT_EQ(task.trigger.start, u"2026-12-21T01:30:00");
    EXPECT_EQ(task.trigger.weekdays, kMonday);
    // No limit was typed either; the window supplies 55 minutes, written as an ISO 8601 duration.
    EXPECT_EQ(task.timeLimit, u"PT55M");
    EXPECT_EQ(scheduler.lastPassword, u"");

    ASSERT_EQ(ListView_GetItemCount(list), 1);
    wchar_t cell[256] = {};
    ListView_GetItemText(list, 0, 0, cell, 256);
    EXPECT_EQ(FromWide(cell), u"Nightly Gold");
    ListView_GetItemText(list, 0, 4, cell, 256);
    EXPECT_EQ(FromWide(cell), u"Has not run yet");

    // A named account: its password goes on to Task Scheduler, and the box empties.
    SetWindowTextW(window.ControlAt(schedwin::txtName), L"As the service account");
    SetWindowTextW(window.ControlAt(schedwin::txtAccount), L"CORP\\svc-mervane");
    SetWindowTextW(window.ControlAt(schedwin::txtPassword), L"s3cret");
    SendMessageW(window.ControlAt(schedwin::cmdCreate), BM_CLICK, 0, 0);
    ASSERT_EQ(scheduler.tasks.size(), 2u);
    EXPECT_EQ(scheduler.tasks[1].definition.userId, u"CORP\\svc-mervane");
    EXPECT_EQ(scheduler.tasks[1].definition.logon, TaskLogon::Password);
    EXPECT_EQ(scheduler.lastPassword, u"s3cret");
    EXPECT_EQ(TextOf(window.ControlAt(schedwin::txtPassword)), u"");

    // A bad time is said and nothing registered.
    SetWindowTextW(window.ControlAt(schedwin::txtTime), L"25:00");
    SendMessageW(window.ControlAt(schedwin::cmdCreate), BM_CLICK, 0, 0);
    // The count stays at 2: the time is checked before anything reaches the scheduler.
    EXPECT_EQ(scheduler.tasks.size(), 2u);
    ASSERT_FALSE(boxes_.shown.empty());
    EXPECT_EQ(boxes_.shown.back().text, strings_.Load(IDS_TASK_REFUSED_TIME));

    // Both buttons below act on the selected row, and row 0 is the first task made. The selection
    // has to survive the run for the delete to take the same task.
    ListView_SetItemState(list, 0, LVIS_SELECTED, LVIS_SELECTED);
    SendMessageW(window.ControlAt(schedwin::cmdRunNow), BM_CLICK, 0, 0);
    EXPECT_EQ(scheduler.runs, std::vector<Text>{u"Nightly Gold"});
    SendMessageW(window.ControlAt(schedwin::cmdDelete), BM_CLICK, 0, 0);  // the question answers Yes
    ASSERT_EQ(scheduler.tasks.size(), 1u);
    EXPECT_EQ(scheduler.tasks[0].definition.name, u"As the service account");
    EXPECT_EQ(ListView_GetItemCount(list), 1);
    // Handles whatever is still posted while the window and its scheduler exist, so no message is
    // left over for a later test.
    Pump();
}

}  // namespace
}  // namespace fw::ui
