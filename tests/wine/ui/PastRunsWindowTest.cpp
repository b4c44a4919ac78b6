// "Past runs..." on real controls over recorded runs in memory: the list
// newest first with its words, a column's click sorting it and the find box
// narrowing it, the record opened through the shell, the run's section of
// the log copied for Notepad (or said to be gone), and "Load into grid"
// handing back the rows not done, or refusing a run that left nothing to load.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "core/RunLog.h"
#include "fakes/FakeCollation.h"
#include "fakes/FakeFiles.h"
#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakeProcessControl.h"
#include "fakes/FakeResourceStrings.h"
#include "fakes/FakeRunPlace.h"
#include "records/RunRecorder.h"
#include "ui/PastRunsWindow.h"
#include "win32/WideText.h"

namespace fw::ui {
namespace {

using namespace fw::pastwin;

RecordRow Row(Text alias, std::optional<Outcome> outcome = std::nullopt) {
    RecordRow row;
    row.objectId = u"id-" + alias;
    row.alias = std::move(alias);
    row.outcome = outcome;
    return row;
}

class PastRunsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        files_.files[kRunLogPath] = "older lines\r\n";
        Record(2, RunAction::Logout, {Outcome::Done, Outcome::Failed, Outcome::NotFound});
        Record(3, RunAction::Resync, {Outcome::Done, Outcome::Done, Outcome::Done});
    }
    // A run over a, b and c at this hour, its section appended to the log.
    void Record(int hour, RunAction action, const std::vector<Outcome>& outcomes) {
        calendar_.now.hour = hour;
        RunRecorder recorder(place_, [](const Text&) {});
        recorder.Begin({.action = action, .source = u"cos", .sourceValue = u"Staff",
                        .ticked = {Row(u"a"), Row(u"b"), Row(u"c")}});
        files_.files[kRunLogPath] += "\r\n*****\r\nrun at " + std::to_string(hour) + "\r\n";
        for (size_t i = 0; i < outcomes.size(); ++i) recorder.Row(Row(Text(1, static_cast<char16_t>(u'a' + i)), outcomes[i]));
        recorder.End(RunState::Finished, {});
    }
    HWND Ctl(const PastRunsWindow& w, Id id) const { return w.ControlAt(id); }
    std::wstring Cell(HWND list, int item, int column) const {
        wchar_t text[256] = {};
        ListView_GetItemText(list, item, column, text, 256);
        return text;
    }
    void Click(const PastRunsWindow& w, Id id) const { SendMessageW(Ctl(w, id), BM_CLICK, 0, 0); }

    FakeFiles files_;
    FakeRunsFolder folder_;
    FakeCalendar calendar_;
    FakeRunIdentity identity_;
    RecordPlace place_{files_, folder_, calendar_, identity_};
    RunRecords records_{files_, folder_, identity_};
    FakeResourceStrings resources_;
    FakeMessageBoxes boxes_;
    LibraryHandle library_ = 0;
    StringTable strings_{resources_, boxes_, library_};
    FakeProcessControl process_;
    OrdinalCollation collation_;
    PastRunsWindow::Services Services() {
        return {.strings = strings_,
                .boxes = boxes_,
                .files = files_,
                .process = process_,
                .records = records_,
                .collation = collation_};
    }
};

TEST_F(PastRunsWindowTest, ListsSortsFindsOpensShowsAndLoads) {
    PastRunsWindow window(GetModuleHandleW(nullptr), Services());
    ASSERT_TRUE(window.Create(nullptr));
    const HWND list = Ctl(window, gridRuns);
    ASSERT_EQ(ListView_GetItemCount(list), 2);
    EXPECT_EQ(Cell(list, 0, 0), L"2026-12-18 03:00:00");
    EXPECT_EQ(Cell(list, 0, 1), L"Resync");
    EXPECT_EQ(Cell(list, 1, 1), L"Logout");
    EXPECT_EQ(Cell(list, 1, 2), L"cos Staff");
    EXPECT_EQ(Cell(list, 1, 6), L"0");  // the counts as End was given them
    EXPECT_EQ(Cell(list, 1, 9), L"Finished");
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 0) << "the newest run is chosen";

    // A click on Start sorts oldest first, and the chosen run stays chosen.
    NMLISTVIEW click{};
    click.hdr = {list, static_cast<UINT_PTR>(GetDlgCtrlID(list)), LVN_COLUMNCLICK};
    click.iSubItem = 0;
    SendMessageW(window.Hwnd(), WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(Cell(list, 0, 0), L"2026-12-18 02:00:00");
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 1);

    // The find box keeps the runs one of whose cells holds its text.
    SetWindowTextW(Ctl(window, txtFilter), L"logout");
    ASSERT_EQ(ListView_GetItemCount(list), 1);
    EXPECT_EQ(Cell(list, 0, 1), L"Logout");
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 0);
    wchar_t counts[128] = {};
    GetWindowTextW(Ctl(window, lblCounts), counts, 128);
    EXPECT_EQ(std::wstring(counts), L"1 of 2 runs shown");

    Click(window, cmdOpenRecord);
    ASSERT_EQ(process_.addresses.size(), 1u);
    EXPECT_EQ(process_.addresses[0].address, folder_.path + u"\\20261218-020000.csv");

    Click(window, cmdShowInLog);
    ASSERT_EQ(process_.notepadFiles.size(), 1u);
    EXPECT_EQ(files_.Contents(process_.notepadFiles[0]), "\r\n*****\r\nrun at 2\r\n")
        << "its own section, up to the next run's";

    // Loaded: the rows it did not finish, and the window closes.
    Click(window, cmdLoad);
    ASSERT_TRUE(window.Chosen());
    EXPECT_EQ(window.Chosen()->run.header.id, u"20261218-020000");
    EXPECT_TRUE(window.Chosen()->notDoneOnly);
    std::vector<Text> aliases;
    for (const RecordRow& r : window.Chosen()->rows) aliases.push_back(r.alias);
    EXPECT_EQ(aliases, (std::vector<Text>{u"b", u"c"}));
    EXPECT_FALSE(IsWindow(window.Hwnd()));
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(PastRunsWindowTest, ARunWithNothingToLoadOrNoSectionInTheLogIsSaid) {
    PastRunsWindow window(GetModuleHandleW(nullptr), Services());
    ASSERT_TRUE(window.Create(nullptr));
    // The newest run did all its rows: nothing not done to load.
    Click(window, cmdLoad);
    EXPECT_FALSE(window.Chosen());
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, u"Run 20261218-030000 has no rows to load.");
    // All its rows, then, are loaded.
    SendMessageW(Ctl(window, chkNotDoneOnly), BM_SETCHECK, BST_UNCHECKED, 0);
    Click(window, cmdLoad);
    ASSERT_TRUE(window.Chosen());
    EXPECT_EQ(window.Chosen()->rows.size(), 3u);

    // A log begun again since: the section is gone, Notepad is not started.
    PastRunsWindow again(GetModuleHandleW(nullptr), Services());
    files_.files[kRunLogPath] = "new";
    ASSERT_TRUE(again.Create(nullptr));
    Click(again, cmdShowInLog);
    EXPECT_TRUE(process_.notepadFiles.empty());
    ASSERT_EQ(boxes_.shown.size(), 2u);
    EXPECT_EQ(boxes_.shown[1].text, u"The run log no longer holds the section of run 20261218-030000.");
}

}  // namespace
}  // namespace fw::ui
