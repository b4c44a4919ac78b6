// The real main window in the test process, over the stand-in directory
// model: the option group, the grid's ListView binding and its click rules,
// the busy state, and the add command's resets, driven through the controls
// with the messages a user's clicks and keys produce.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "common/LanguageTables.h"
#include "common/StandInSession.h"
#include "model/StandIn.h"
#include "core/Directory.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeFiles.h"
#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakeSettings.h"
#include "fakes/FakeMessagePump.h"
#include "fakes/FakeProcessControl.h"
#include "fakes/FakeResourceStrings.h"
#include "localize/EnglishStrings.h"
#include "localize/FerrowindResCONST.h"
#include "PumpPosted.h"
#include "selection/ColumnLayout.h"
#include "ui/MainWindow.h"
#include "win32/Win32Collation.h"
#include "ui/layout/MainWindowRes.h"
#include "win32/Win32CodePage.h"
#include "win32/Win32Files.h"
#include "win32/WideText.h"

namespace fw::ui {
namespace {

using namespace fw::mainwin;

constexpr char kFixture[] = R"({
  "server": {"state": 32, "homeServerId": 1001},
  "classesOfService": [{"alias": "cos-staff", "displayName": "Staff"}, {"alias": "cos-exec", "displayName": "Executives"}],
  "distributionLists": [{"alias": "sales", "displayName": "Sales Team", "members": ["jsmith", "adoe"]}],
  "subscribers": [
    {"alias": "jsmith", "firstName": "John", "lastName": "Smith", "displayName": "Smith, John",
     "homeServer": "MERVANE-01", "cos": "cos-staff", "switch": 0, "extension": "4101"},
    {"alias": "adoe", "displayName": "Doe, Ann", "cos": "cos-exec", "switch": 1, "extension": "4102"},
    {"alias": "bking", "displayName": "King, Bo", "cos": "cos-staff", "switch": 0, "extension": "4103"},
    {"ref": "twin-1", "alias": "twin", "extension": "4201"},
    {"ref": "twin-2", "alias": "TWIN", "extension": "4202"}
  ]
})";
constexpr int kFixtureRows = 5;

Text English(int32_t id) {
    for (const auto& e : EnglishStrings())
        if (static_cast<int32_t>(e.id) == id) return Text(e.text);
    return Text();
}

// A file dialog that answers from the test and remembers what it was asked.
class ScriptedFileDialog : public IFileOpenDialog {
public:
    std::optional<Text> answer;
    std::optional<FileOpenRequest> asked;
    std::optional<Text> ShowOpen(const FileOpenRequest& request) override {
        asked = request;
        return answer;
    }
    std::optional<Text> ShowSave(const FileOpenRequest& request) override {
        asked = request;
        return answer;
    }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = standin::Server::FromJson(kFixture);
        values_.directorySession = test_support::OpenSession(*server_);
        Invoke(values_.directorySession, u"Configure", {Variant(int16_t{3})});
        values_.homeServerId = u"1001";
        values_.notifier =
            Invoke(server_->NewServerControl(), u"GetComponent", {Variant(u"Notifier")}).AsObject();
        lists_.classesOfService.Add(u"cos-staff", u"Staff");
        lists_.classesOfService.Add(u"cos-exec", u"Executives");
        lists_.distributionLists.Add(u"sales", u"Sales Team");
        lists_.switches = {u"PBX Integration", u"SIP Integration"};

        MakeWindow();

        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"ferrowind-window-test";
        std::filesystem::create_directories(folder_);
    }

    // The window as the program makes and shows it, remembering into settings_.
    void MakeWindow() {
        window_ = std::make_unique<MainWindow>(GetModuleHandleW(nullptr), MainWindow::Services{
            .strings = strings_,
            .boxes = boxes_,
            .files = files_,
            .codePage = codePage_,
            .fileDialog = dialog_,
            .lists = lists_,
            .grid = grid_,
            .runLog = runLog_,
            .pacer = runLog_.Pacing(),
            .clock = clock_,
            .process = process_,
            .startupValues = [this]() -> const StartupValues& {
                if (failValues_) throw std::runtime_error("session lost");
                return values_;
            },
            .exit = {},
            .settings = &settings_,
        });
        ASSERT_TRUE(window_->Create());
        window_->ApplyLanguage();
        window_->Show();
        Pump();
    }

    void TearDown() override {
        window_.reset();
        Pump();  // the window's WM_QUIT must not end a later test's message box
    }

    HWND Ctl(Id id) const { return window_->ControlAt(id); }
    HWND Grid() const { return Ctl(gridSubscribers); }
    void Click(Id id) const { SendMessageW(Ctl(id), BM_CLICK, 0, 0); }
    bool On(Id id) const { return SendMessageW(Ctl(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    std::wstring TextOf(Id id) const {
        wchar_t buffer[512] = {};
        GetWindowTextW(Ctl(id), buffer, 512);
        return buffer;
    }
    void SetTextOf(Id id, const std::wstring& text) const { SetWindowTextW(Ctl(id), text.c_str()); }

    int ItemCount() const { return static_cast<int>(SendMessageW(Grid(), LVM_GETITEMCOUNT, 0, 0)); }
    // What the ListView shows: the state image (2 ticked, 1 not) and texts.
    bool ShownTicked(int item) const {
        return (ListView_GetItemState(Grid(), item, LVIS_STATEIMAGEMASK) >> 12) == 2;
    }
    std::wstring ShownText(int item, int subItem) const {
        wchar_t buffer[256] = {};
        ListView_GetItemText(Grid(), item, subItem, buffer, 256);
        return buffer;
    }
    bool ModelTicked(int row) const { return model_.CheckState(row, 1) == kTicked; }

    // A left click at a point of the grid, as the mouse gives it.
    void ClickGridAt(POINT p) {
        PostMessageW(Grid(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        PostMessageW(Grid(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        Pump();
    }
    void ClickCell(int item, int subItem) {
        RECT r{};
        ListView_GetSubItemRect(Grid(), item, subItem, LVIR_BOUNDS, &r);
        ClickGridAt({r.left + 5, (r.top + r.bottom) / 2});
    }
    void ClickCheckBox(int item) {
        // The state image lies just left of the item's icon.
        RECT icon{};
        ListView_GetItemRect(Grid(), item, &icon, LVIR_ICON);
        ClickGridAt({icon.left - 8, (icon.top + icon.bottom) / 2});
    }
    void PressSpaceOn(int item) {
        ListView_SetItemState(Grid(), item, LVIS_FOCUSED, LVIS_FOCUSED);
        SetFocus(Grid());
        SendMessageW(Grid(), WM_KEYDOWN, VK_SPACE, 0);
        SendMessageW(Grid(), WM_KEYUP, VK_SPACE, 0);
        Pump();
    }

    void AddFromCsv(const std::string& bytes) {
        const std::wstring path = folder_ + L"\\subs.csv";
        std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
        Click(optSubscribersInCSV);
        SetTextOf(txtCSVPath, path);
        Click(cmdAddToGrid);
    }

    std::shared_ptr<standin::Server> server_;
    StartupValues values_;
    bool failValues_ = false;
    SelectionLists lists_;
    FakeResourceStrings resources_;
    FakeMessageBoxes boxes_;
    LibraryHandle noLibrary_ = 0;
    StringTable strings_{resources_, boxes_, noLibrary_};
    Win32Collation collation_;
    SubscriberGrid grid_{collation_, strings_};
    const GridModel& model_ = grid_.Model();
    Win32Files files_;
    Win32CodePage codePage_;
    ScriptedFileDialog dialog_;
    FakeFiles logFiles_;
    FakeMessagePump logPump_;
    FakeClock clock_;
    RunLog runLog_{logFiles_, logPump_, clock_, codePage_};
    FakeProcessControl process_;
    FakeSettings settings_;
    std::unique_ptr<MainWindow> window_;
    std::wstring folder_;
};

constexpr Id kOptions[] = {optSubscriberAll, optSubscriberExtensionRange, optSubscriberDL,
                           optSubscriberCOS, optSubscribersAssignedToSwitch, optSubscribersInCSV};

TEST_F(MainWindowTest, ExactlyOneOptionIsOnWhicheverIsClicked) {
    for (Id id : kOptions) EXPECT_EQ(On(id), id == optSubscriberAll) << kControls[id].name << " at start";
    // Every option, then back and forth across the text boxes between them.
    for (Id clicked : {optSubscriberExtensionRange, optSubscriberDL, optSubscriberCOS, optSubscribersAssignedToSwitch,
                       optSubscribersInCSV, optSubscriberAll, optSubscribersInCSV, optSubscriberExtensionRange,
                       optSubscriberAll}) {
        Click(clicked);
        for (Id id : kOptions) EXPECT_EQ(On(id), id == clicked) << "clicked " << kControls[clicked].name;
    }
}

TEST_F(MainWindowTest, TheSelectionIsReadFromTheControls) {
    const SelectionSource sources[] = {SelectionSource::All,           SelectionSource::ExtensionRange,
                                       SelectionSource::DistributionList, SelectionSource::ClassOfService,
                                       SelectionSource::Switch,        SelectionSource::CsvFile};
    for (size_t i = 0; i < std::size(kOptions); ++i) {
        Click(kOptions[i]);
        EXPECT_EQ(window_->ReadSelection().source, sources[i]) << kControls[kOptions[i]].name;
    }
    SetTextOf(txtSubscriberExtensionRangeLow, L"100");
    SetTextOf(txtSubscriberExtensionRangeHigh, L"199");
    SetTextOf(txtCSVPath, L"c:\\subs.csv");
    SendMessageW(Ctl(comSubscribersCOS), CB_SETCURSEL, 1, 0);
    SendMessageW(Ctl(comSubscriberSwitch), CB_SETCURSEL, 0, 0);
    const SelectionInput in = window_->ReadSelection();
    EXPECT_EQ(in.rangeLow, u"100");
    EXPECT_EQ(in.rangeHigh, u"199");
    EXPECT_EQ(in.csvPath, u"c:\\subs.csv");
    EXPECT_EQ(in.classOfService, 1);
    EXPECT_EQ(in.switchEntry, 0);
    EXPECT_EQ(in.distributionList, -1) << "nothing chosen";
}

TEST_F(MainWindowTest, AddingFillsTheListViewTheCountBoxAndTheRunButtons) {
    EXPECT_EQ(ItemCount(), 0);
    EXPECT_FALSE(IsWindowEnabled(Ctl(cmdLogOutUsers)));
    Click(cmdAddToGrid);
    EXPECT_EQ(ItemCount(), kFixtureRows);
    EXPECT_EQ(TextOf(txtUsersInGrid), L"5");
    EXPECT_TRUE(IsWindowEnabled(Ctl(cmdLogOutUsers)));
    EXPECT_TRUE(IsWindowEnabled(Ctl(cmdResyncSubscribers)));
    EXPECT_TRUE(boxes_.shown.empty());

    // Shown columns in model order: tick, alias, display name, first and
    // last name, extension, home server, class of service, and the result
    // of the last run (empty before any).
    const wchar_t* first[] = {L"", L"jsmith", L"Smith, John", L"John", L"Smith", L"4101", L"MERVANE-01", L"Staff", L""};
    for (int sub = 0; sub < static_cast<int>(std::size(first)); ++sub) EXPECT_EQ(ShownText(0, sub), first[sub]);
    for (int item = 0; item < kFixtureRows; ++item) EXPECT_TRUE(ShownTicked(item));

    HWND header = ListView_GetHeader(Grid());
    EXPECT_EQ(Header_GetItemCount(header), 9);
    wchar_t title[64] = {};
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT;
    col.pszText = title;
    col.cchTextMax = 64;
    ListView_GetColumn(Grid(), 3, &col);
    EXPECT_EQ(Text(reinterpret_cast<const char16_t*>(title)), English(IDS_COL_FIRST_NAME));
    ListView_GetColumn(Grid(), 8, &col);
    EXPECT_EQ(Text(reinterpret_cast<const char16_t*>(title)), English(IDS_COL_RESULT));

    Click(cmdAddToGrid);  // the same source again adds nothing
    EXPECT_EQ(ItemCount(), kFixtureRows);
    EXPECT_EQ(TextOf(txtUsersInGrid), L"5");
}

TEST_F(MainWindowTest, ClicksOnTextTheBoxAndSpaceEachToggleARowOnce) {
    Click(cmdAddToGrid);
    ASSERT_EQ(ItemCount(), kFixtureRows);

    ClickCell(1, 2);  // display name of the second row: the click rule
    EXPECT_FALSE(ModelTicked(2));
    EXPECT_FALSE(ShownTicked(1));
    ClickCell(1, 7);  // class of service, the last shown column
    EXPECT_TRUE(ModelTicked(2));

    ClickCheckBox(0);  // the box itself: once, not also by the click rule
    EXPECT_FALSE(ModelTicked(1));
    EXPECT_FALSE(ShownTicked(0));
    ClickCheckBox(0);
    EXPECT_TRUE(ModelTicked(1));

    PressSpaceOn(3);
    EXPECT_FALSE(ModelTicked(4));
    EXPECT_FALSE(ShownTicked(3));
    PressSpaceOn(3);
    EXPECT_TRUE(ModelTicked(4));

    // Below the last row, and on a column header: no row changes.
    RECT last{};
    ListView_GetItemRect(Grid(), kFixtureRows - 1, &last, LVIR_BOUNDS);
    ClickGridAt({last.left + 60, last.bottom + 30});
    HWND header = ListView_GetHeader(Grid());
    RECT h{};
    Header_GetItemRect(header, 2, &h);
    const LPARAM middle = MAKELPARAM((h.left + h.right) / 2, (h.top + h.bottom) / 2);  // not on a divider
    PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageW(header, WM_LBUTTONUP, 0, middle);
    Pump();
    for (int row = 1; row <= kFixtureRows; ++row) EXPECT_TRUE(ModelTicked(row)) << "row " << row;
}

TEST_F(MainWindowTest, SelectAllDeselectAllAndClearGrid) {
    Click(cmdAddToGrid);
    Click(cmdUnselectAll);
    for (int item = 0; item < kFixtureRows; ++item) {
        EXPECT_FALSE(ModelTicked(item + 1));
        EXPECT_FALSE(ShownTicked(item));
    }
    Click(cmdSelectAll);
    for (int item = 0; item < kFixtureRows; ++item) EXPECT_TRUE(ShownTicked(item));
    EXPECT_EQ(TextOf(txtUsersInGrid), L"5") << "Select All leaves the count alone";

    Click(cmdClearGrid);
    EXPECT_EQ(ItemCount(), 0);
    EXPECT_EQ(model_.RowCount(), 0);
    EXPECT_EQ(TextOf(txtUsersInGrid), L"0");
    EXPECT_FALSE(IsWindowEnabled(Ctl(cmdLogOutUsers)));
    EXPECT_FALSE(IsWindowEnabled(Ctl(cmdResyncSubscribers)));
    EXPECT_EQ(ShownText(0, 3), L"") << "no row is left to show";

    Click(cmdAddToGrid);
    EXPECT_EQ(model_.Cell(1, 0), u"1") << "numbering starts again";
}

// A key pressed in the window as its message loop takes it (the window's
// keys first, the control with the focus otherwise), with Ctrl held or not.
void PressKey(MainWindow& window, WPARAM key, bool ctrl) {
    BYTE saved[256] = {};
    GetKeyboardState(saved);
    BYTE held[256];
    std::copy(std::begin(saved), std::end(saved), std::begin(held));
    held[VK_CONTROL] = held[VK_LCONTROL] = ctrl ? 0x80 : 0;
    SetKeyboardState(held);
    MSG msg{GetFocus(), WM_KEYDOWN, key, 1, 0, {}};
    if (!window.TranslateKeys(msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    Pump();
    SetKeyboardState(saved);
}

std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return L"<clipboard closed>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) text = chars;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void EmptyClipboard() {
    if (OpenClipboard(nullptr)) {
        ::EmptyClipboard();
        CloseClipboard();
    }
}

// The window's shortcut table, wherever the focus is: Ctrl+C copies the
// selected text of a text box and the shown rows of the grid; Ctrl+F puts
// the cursor in the Find box with its text selected; Esc there empties it.
TEST_F(MainWindowTest, ShortcutKeysCopyFindAndEmptyTheFindBox) {
    Click(cmdAddToGrid);
    ShowWindow(window_->Hwnd(), SW_SHOWNA);

    SetTextOf(txtSubscriberExtensionRangeLow, L"4101");
    SetFocus(Ctl(txtSubscriberExtensionRangeLow));
    SendMessageW(Ctl(txtSubscriberExtensionRangeLow), EM_SETSEL, 0, -1);
    EmptyClipboard();
    PressKey(*window_, 'C', true);
    EXPECT_EQ(ClipboardText(), L"4101");

    SetFocus(Grid());
    EmptyClipboard();
    PressKey(*window_, 'C', true);
    const std::wstring rows = ClipboardText();
    EXPECT_TRUE(rows.starts_with(L"Alias\tResult\t")) << rows;
    EXPECT_EQ(std::count(rows.begin(), rows.end(), L'\n'), kFixtureRows + 1) << "a header and every row";
    EXPECT_NE(rows.find(L"jsmith\t"), std::wstring::npos);

    SetTextOf(txtFilter, L"smith");
    Pump();
    EXPECT_EQ(ItemCount(), 1);
    PressKey(*window_, 'F', true);
    EXPECT_EQ(GetFocus(), Ctl(txtFilter));
    DWORD from = 1, to = 0;
    SendMessageW(Ctl(txtFilter), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 5u);
    EmptyClipboard();
    PressKey(*window_, 'C', true);
    EXPECT_EQ(ClipboardText(), L"smith");

    // Without Ctrl the letter is no shortcut.
    EmptyClipboard();
    PressKey(*window_, 'C', false);
    EXPECT_EQ(ClipboardText(), L"");

    PressKey(*window_, VK_ESCAPE, false);
    EXPECT_EQ(TextOf(txtFilter), L"");
    EXPECT_EQ(ItemCount(), kFixtureRows);
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(MainWindowTest, AHundredThousandRowsAreShownAndScrollToTheEnd) {
    constexpr int kRows = 100000;
    SubscriberGrid& grid = window_->Grid();
    {
        const SubscriberGrid::NoticesHeld held(grid);
        for (int i = 1; i <= kRows; ++i) grid.AddRow(u"user" + ToDecimal(i), u"", true);
    }
    EXPECT_EQ(ItemCount(), kRows);
    EXPECT_EQ(TextOf(txtUsersInGrid), L"100000");

    ListView_EnsureVisible(Grid(), kRows - 1, FALSE);
    Pump();
    const int top = ListView_GetTopIndex(Grid());
    EXPECT_GT(top, kRows - 100);
    EXPECT_GE(top + ListView_GetCountPerPage(Grid()), kRows - 1);
    EXPECT_EQ(ShownText(kRows - 1, 1), L"user100000");

    ClickCell(kRows - 1, 1);
    EXPECT_FALSE(ModelTicked(kRows));
    EXPECT_FALSE(ShownTicked(kRows - 1));
}

TEST_F(MainWindowTest, WhileAnAddIsBusyASecondAddAndClearGridAreIgnored) {
    // The ambiguous alias's message box comes while the add command is still
    // in hand; the user's clicks that reach the window meanwhile are what the
    // box lets through.
    // No hourglass while the command works: it keeps the window alive and
    // can be stopped, so the pointer stays the window's own.
    const HCURSOR wait = LoadCursorW(nullptr, MAKEINTRESOURCEW(32514));
    const auto pointerOverWindow = [&] {
        SendMessageW(window_->Hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window_->Hwnd()),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    HCURSOR duringBox = nullptr;
    boxes_.onShow = [&](const FakeMessageBoxes::Box&) {
        duringBox = pointerOverWindow();
        Click(cmdAddToGrid);
        Click(cmdClearGrid);
        Click(cmdUnselectAll);  // allowed while busy
    };
    AddFromCsv("alias\r\njsmith\r\ntwin\r\nadoe\r\n");
    boxes_.onShow = nullptr;

    ASSERT_EQ(boxes_.shown.size(), 1u) << "a second add ran inside the first";
    EXPECT_EQ(boxes_.shown[0].text, English(IDS_ALIAS_AMBIGUOUS) + u"twin" + English(IDS_SKIPPING_USER));
    EXPECT_EQ(TextOf(txtUsersInGrid), L"2") << "Clear Grid ran in the middle";
    // The box comes from the add's outcome once the walk is over, so both
    // rows are in and shown when deSelect All acts.
    EXPECT_FALSE(ModelTicked(1)) << "deSelect All is not held back";
    EXPECT_FALSE(ModelTicked(2));
    EXPECT_NE(duringBox, wait);
    EXPECT_NE(pointerOverWindow(), wait);
    // Stop was offered while the add worked, and is withdrawn after it.
    EXPECT_FALSE(IsWindowVisible(Ctl(cmdStop)));

    Click(cmdClearGrid);  // and afterwards it works again
    EXPECT_EQ(TextOf(txtUsersInGrid), L"0");
}

TEST_F(MainWindowTest, ABadCsvFileIsReportedAndTheOptionGoesBackToAllSubscribers) {
    struct Case {
        const char* name;
        std::wstring path;
        int32_t message;
    };
    const std::wstring empty = folder_ + L"\\empty.csv";
    const std::wstring noAlias = folder_ + L"\\noalias.csv";
    std::ofstream(std::filesystem::path(empty), std::ios::binary);
    std::ofstream(std::filesystem::path(noAlias), std::ios::binary) << "name,extension\r\nx,1\r\n";
    for (const Case& c : {Case{"missing file", folder_ + L"\\none.csv", IDS_CSV_OPEN_FAILED},
                          Case{"empty file", empty, IDS_CSV_INVALID},
                          Case{"no alias column", noAlias, IDS_CSV_INVALID}}) {
        boxes_.shown.clear();
        Click(optSubscribersInCSV);
        SetTextOf(txtCSVPath, c.path);
        Click(cmdAddToGrid);
        ASSERT_EQ(boxes_.shown.size(), 1u) << c.name;
        EXPECT_EQ(boxes_.shown[0].text, English(c.message)) << c.name;
        EXPECT_EQ(boxes_.shown[0].caption, u"Ferrowind");
        EXPECT_TRUE(On(optSubscriberAll)) << c.name;
        EXPECT_FALSE(On(optSubscribersInCSV)) << c.name;
        EXPECT_EQ(TextOf(txtCSVPath), L"") << c.name;
        EXPECT_EQ(ItemCount(), 0) << c.name;
    }
}

TEST_F(MainWindowTest, BrowseFillsThePathFromTheDialogAndKeepsItOnCancel) {
    SetTextOf(txtCSVPath, L"c:\\old.csv");
    dialog_.answer = u"C:\\lists\\subs.csv";
    Click(cmdBrowseForCSV);
    ASSERT_TRUE(dialog_.asked.has_value());
    EXPECT_EQ(dialog_.asked->fileName, u"c:\\old.csv");
    EXPECT_EQ(dialog_.asked->title, English(IDS_SELECT_CSV_FILE));
    EXPECT_EQ(TextOf(txtCSVPath), L"C:\\lists\\subs.csv");
    EXPECT_TRUE(On(optSubscriberAll)) << "browsing does not choose the source";

    dialog_.answer.reset();
    Click(cmdBrowseForCSV);
    EXPECT_EQ(TextOf(txtCSVPath), L"C:\\lists\\subs.csv");
}

TEST_F(MainWindowTest, AFailingCommandIsReportedAndLeavesTheWindowUsable) {
    failValues_ = true;
    Click(cmdAddToGrid);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, u"Unexpected error in cmdView: error 51, session lost");
    EXPECT_EQ(boxes_.shown[0].caption, u"Ferrowind");

    failValues_ = false;
    Click(cmdAddToGrid);  // ignored if the busy state outlived the failure
    EXPECT_EQ(ItemCount(), kFixtureRows);
}

}  // namespace
}  // namespace fw::ui

namespace fw::ui {
namespace {

// The runs from the window's buttons: the ticked rows, the lamp check box,
// the progress bar, and clicks that arrive while the run writes its log.
TEST_F(MainWindowTest, RunsTakeTheTickedRowsTheLampBoxAndFillTheBar) {
    Click(cmdAddToGrid);
    ListView_SetItemState(Grid(), 1, 0, LVIS_FOCUSED);
    ClickCheckBox(1);  // adoe unticked
    ASSERT_FALSE(ModelTicked(2));
    Click(chkForceLampOff);
    ASSERT_TRUE(On(chkForceLampOff));
    // Asked first, with the count and the lamps; No changes nothing.
    const size_t journalBefore = server_->JournalLines().size();
    boxes_.answers = {MsgResult::No};
    Click(cmdLogOutUsers);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, u"Log out " + ToDecimal(kFixtureRows - 1) +
                                        u" ticked subscribers and force their message-waiting lamps off?");
    EXPECT_EQ(boxes_.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(server_->JournalLines().size(), journalBefore);
    EXPECT_FALSE(logFiles_.Exists(kRunLogPath));
    boxes_.shown.clear();

    boxes_.answers = {MsgResult::Yes, MsgResult::Ok};
    bool clickedDuringRun = false;
    logPump_.onDoEvents = [&] {
        if (clickedDuringRun) return;  // the log's pump runs only while a run goes on
        clickedDuringRun = true;
        Click(cmdClearGrid);  // ignored while the run goes on
        Click(cmdAddToGrid);
    };
    Click(cmdLogOutUsers);
    logPump_.onDoEvents = nullptr;

    EXPECT_TRUE(clickedDuringRun);
    EXPECT_EQ(ItemCount(), kFixtureRows);
    // The bar counts the ticked rows: full at the end.
    EXPECT_EQ(SendMessageW(Ctl(mainwin::progressBar), PBM_GETPOS, 0, 0), kFixtureRows - 1);
    EXPECT_EQ(SendMessageW(Ctl(mainwin::progressBar), PBM_GETRANGE, FALSE, 0), kFixtureRows - 1);
    EXPECT_EQ(TextOf(lblStatus).rfind(L"Run finished in ", 0), 0u) << TextOf(lblStatus);
    // The fixture's devices have no lamp string: each lamp-off request is
    // skipped with its counted line, and the run logs every ticked row out.
    int logouts = 0, adoe = 0;
    for (const auto& line : server_->JournalLines()) {
        logouts += line.find("NotifierService.Logout") != std::string::npos;
        adoe += line.find("\"adoe\"") != std::string::npos;
    }
    EXPECT_EQ(logouts, kFixtureRows - 1);
    EXPECT_EQ(adoe, 0);
    const std::string firstLog = logFiles_.Contents(kRunLogPath);
    size_t lampTries = 0;
    for (size_t at = 0; (at = firstLog.find("Attempting to turn off lamp", at)) != std::string::npos; ++at) ++lampTries;
    EXPECT_EQ(lampTries, static_cast<size_t>(kFixtureRows - 1));
    ASSERT_EQ(boxes_.shown.size(), 3u);
    EXPECT_EQ(boxes_.shown[1].text, u"Selected users logged out. 4 error(s) encountered in logout process.")
        << firstLog;
    EXPECT_EQ(process_.notepadFiles, std::vector<Text>{u"c:\\Ferrowind.log"});

    boxes_.shown.clear();
    boxes_.answers = {MsgResult::Yes, MsgResult::Cancel};
    Click(cmdResyncSubscribers);
    ASSERT_EQ(boxes_.shown.size(), 3u);
    EXPECT_EQ(boxes_.shown[0].text, u"Resynch " + ToDecimal(kFixtureRows - 1) + u" ticked subscribers?");
    EXPECT_EQ(boxes_.shown[1].text, u"Selected users logged back in. 0 error(s) encountered in resync process.");
    const std::string log = logFiles_.Contents(kRunLogPath);
    EXPECT_NE(log.find("Starting log out process at:"), std::string::npos);
    EXPECT_NE(log.find("User resync process complete at:"), std::string::npos);
}

// The list's columns left to right, by list column, and their widths.
std::vector<int> ColumnOrder(HWND list) {
    std::vector<int> order(kShownColumnCount);
    ListView_GetColumnOrderArray(list, kShownColumnCount, order.data());
    return order;
}
std::vector<int> ColumnWidths(HWND list) {
    std::vector<int> widths;
    for (int i = 0; i < kShownColumnCount; ++i) widths.push_back(ListView_GetColumnWidth(list, i));
    return widths;
}
std::vector<int> DesignedOrder() {
    const ColumnLayout designed = DesignedColumnLayout();
    return {designed.order.begin(), designed.order.end()};
}

// The window reopens where it was left, at its size, with the source
// option and its entry as they were, and the grid's columns in the order
// and at the widths the user left them, sorted as they were; the reset
// puts the designed size, columns and order back and forgets them.
TEST_F(MainWindowTest, ReopensWhereItWasLeftWithItsColumnsSortAndSource) {
    Click(cmdAddToGrid);
    ASSERT_EQ(ItemCount(), kFixtureRows);
    const std::vector<int> designedWidths = ColumnWidths(Grid());
    EXPECT_EQ(ColumnOrder(Grid()), DesignedOrder());
    // The user drags the extension to the front and widens the alias,
    // and clicks the extension's header twice: descending.
    std::vector<int> dragged = DesignedOrder();
    const auto extension = std::find(dragged.begin(), dragged.end(), ListColumnOf(kExtensionCol));
    std::rotate(dragged.begin(), extension, extension + 1);
    ListView_SetColumnOrderArray(Grid(), kShownColumnCount, dragged.data());
    ListView_SetColumnWidth(Grid(), ListColumnOf(kAliasCol), 230);
    const HWND header = ListView_GetHeader(Grid());
    RECT headerItem{};
    Header_GetItemRect(header, ListColumnOf(kExtensionCol), &headerItem);
    for (int click = 0; click < 2; ++click) {
        const LPARAM at = MAKELPARAM((headerItem.left + headerItem.right) / 2, (headerItem.top + headerItem.bottom) / 2);
        PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(header, WM_LBUTTONUP, 0, at);
        Pump();
    }
    ASSERT_EQ(grid_.Shown().SortColumn(), kExtensionCol);
    ASSERT_TRUE(grid_.Shown().Descending());
    std::vector<int> widths = ColumnWidths(Grid());
    ASSERT_EQ(widths[static_cast<size_t>(ListColumnOf(kAliasCol))], 230);

    SetWindowPos(window_->Hwnd(), nullptr, 40, 30, 1000, 720, SWP_NOZORDER | SWP_NOACTIVATE);
    Click(optSubscriberCOS);
    SendMessageW(Ctl(comSubscribersCOS), CB_SETCURSEL, 1, 0);  // Staff, after Executives
    SetTextOf(txtSubscriberExtensionRangeLow, L"4100");
    RECT left{};
    GetWindowRect(window_->Hwnd(), &left);
    window_.reset();
    Pump();
    ASSERT_TRUE(settings_.ReadText(u"WindowPlacement").has_value());
    EXPECT_EQ(settings_.ReadText(u"ClassOfService"), u"Staff");
    EXPECT_EQ(settings_.ReadText(u"GridSort"), u"extension,descending");
    ASSERT_TRUE(settings_.ReadText(u"GridColumns").has_value());
    EXPECT_TRUE(settings_.ReadText(u"GridColumns")->starts_with(u"extension:")) << ToUtf8(*settings_.ReadText(u"GridColumns"));

    // As a program started afresh: its rows in the order they were added.
    grid_.SetSort(kAddOrder, false);
    MakeWindow();
    EXPECT_EQ(ColumnOrder(Grid()), dragged);
    EXPECT_EQ(ColumnWidths(Grid()), widths);
    EXPECT_EQ(grid_.Shown().SortColumn(), kExtensionCol);
    EXPECT_TRUE(grid_.Shown().Descending());
    EXPECT_EQ(ShownText(0, ListColumnOf(kAliasCol)), L"TWIN");  // 4202, the highest extension
    RECT reopened{};
    GetWindowRect(window_->Hwnd(), &reopened);
    EXPECT_EQ(reopened.left, left.left);
    EXPECT_EQ(reopened.top, left.top);
    EXPECT_EQ(reopened.right - reopened.left, left.right - left.left);
    EXPECT_EQ(reopened.bottom - reopened.top, left.bottom - left.top);
    EXPECT_TRUE(On(optSubscriberCOS));
    EXPECT_EQ(SendMessageW(Ctl(comSubscribersCOS), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(TextOf(txtSubscriberExtensionRangeLow), L"4100");

    // Left off every screen: it opens centred on the one there is.
    window_.reset();
    Pump();
    settings_.WriteText(u"WindowPlacement", u"-5000,-4000,-4000,-3300,96,0");
    MakeWindow();
    RECT centred{};
    GetWindowRect(window_->Hwnd(), &centred);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_GE(centred.left, work.left);
    EXPECT_GE(centred.top, work.top);
    EXPECT_LE(centred.right, work.right);

    SendMessageW(window_->Hwnd(), WM_COMMAND, IDM_TASKS_RESET_LAYOUT, 0);
    EXPECT_FALSE(settings_.ReadText(u"WindowPlacement").has_value());
    EXPECT_FALSE(settings_.ReadText(u"GridColumns").has_value());
    EXPECT_FALSE(settings_.ReadText(u"GridSort").has_value());
    EXPECT_EQ(ColumnOrder(Grid()), DesignedOrder());
    EXPECT_EQ(ColumnWidths(Grid()), designedWidths);
    EXPECT_EQ(grid_.Shown().SortColumn(), kAddOrder);
    EXPECT_EQ(ShownText(0, ListColumnOf(kAliasCol)), L"jsmith");

    // Remembered columns that are not sane are passed over: the designed ones.
    window_.reset();
    Pump();
    settings_.WriteText(u"GridColumns", u"selected:16,alias:-40,alias:99");
    settings_.WriteText(u"GridSort", u"objectid");
    MakeWindow();
    EXPECT_EQ(ColumnOrder(Grid()), DesignedOrder());
    EXPECT_EQ(ColumnWidths(Grid()), designedWidths);
    EXPECT_EQ(grid_.Shown().SortColumn(), kAddOrder);
}

// After a run, a switch to German: the Result cells, Ctrl+C and the saved
// list read German, as their headers do; the server's own description of a
// failure stays as the server gave it.
TEST_F(MainWindowTest, AfterALanguageSwitchTheResultsTheCopyAndTheSavedListReadTheNewLanguage) {
    // adoe's logout fails.
    std::string faulty = kFixture;
    faulty.insert(faulty.rfind('}'),
                  R"(, "faults": [{"on": "NotifierService.Logout", "ref": "adoe", "description": "Notifier busy"}])");
    server_ = standin::Server::FromJson(faulty);
    values_.directorySession = test_support::OpenSession(*server_);
    Invoke(values_.directorySession, u"Configure", {Variant(int16_t{3})});
    values_.notifier = Invoke(server_->NewServerControl(), u"GetComponent", {Variant(u"Notifier")}).AsObject();
    Click(cmdAddToGrid);
    ASSERT_EQ(ItemCount(), kFixtureRows);
    boxes_.answers = {MsgResult::Yes, MsgResult::Ok, MsgResult::Cancel};  // the question, the summary, the log
    Click(cmdLogOutUsers);
    const int result = ListColumnOf(kResultCol), alias = ListColumnOf(kAliasCol);
    ASSERT_EQ(ShownText(0, alias), L"jsmith");
    ASSERT_EQ(ShownText(1, alias), L"adoe");
    ASSERT_EQ(ShownText(0, result), L"Done");
    ASSERT_EQ(ShownText(1, result), L"Failed: -2147467259 Notifier busy");

    // German, as the About window switches it: the library's table, then
    // every window's texts again.
    FakeResourceStrings::Table german;
    for (const auto& [id, text] : testing::ReadStringTable(testing::LanguageSource("DEU"))) german[id] = FromUtf8(text);
    ASSERT_EQ(german[IDS_RESULT_DONE], u"Erledigt");
    constexpr LibraryHandle kGerman = 0x4711;
    resources_.libraries[kGerman] = german;
    noLibrary_ = kGerman;
    window_->ApplyLanguage();
    Pump();

    EXPECT_EQ(ShownText(0, result), L"Erledigt");
    EXPECT_EQ(ShownText(1, result), L"Fehlgeschlagen: -2147467259 Notifier busy");

    ShowWindow(window_->Hwnd(), SW_SHOWNA);
    SetFocus(Grid());
    EmptyClipboard();
    PressKey(*window_, 'C', true);
    const std::wstring copied = ClipboardText();
    EXPECT_TRUE(copied.starts_with(L"Alias\tErgebnis\t")) << ToUtf8(FromWide(copied.c_str()));
    EXPECT_NE(copied.find(L"\r\njsmith\tErledigt\t"), std::wstring::npos) << ToUtf8(FromWide(copied.c_str()));
    EXPECT_NE(copied.find(L"\r\nadoe\tFehlgeschlagen: -2147467259 Notifier busy\t"), std::wstring::npos);
    EXPECT_EQ(copied.find(L"Done"), std::wstring::npos);

    const std::wstring saved = folder_ + L"\\saved in German.csv";
    DeleteFileW(saved.c_str());
    dialog_.answer = FromWide(saved.c_str());
    boxes_.shown.clear();
    Click(cmdSaveList);
    EXPECT_TRUE(boxes_.shown.empty());
    std::ifstream in(std::filesystem::path(saved), std::ios::binary);
    const std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(list.find("Ergebnis"), std::string::npos) << list;
    EXPECT_NE(list.find(",Erledigt"), std::string::npos) << list;
    EXPECT_NE(list.find(",Fehlgeschlagen: -2147467259 Notifier busy"), std::string::npos) << list;
    EXPECT_EQ(list.find("Done"), std::string::npos) << list;
    EXPECT_EQ(list.find("Failed"), std::string::npos) << list;
    noLibrary_ = 0;
}

}  // namespace
}  // namespace fw::ui
