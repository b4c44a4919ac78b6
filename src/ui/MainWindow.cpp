/*
 * Every button, menu item and shortcut key reaches HandleMessage as WM_COMMAND and is looked up by
 * id in one table, whose row names the handler, whether it may run while another command is in
 * progress, and the rows it acts on. Create has to come before Show, because it makes the controls
 * that the list view, the status area and the selection lists need. Handlers can nest, since a run
 * lets messages through: command_ follows the innermost one and busy_ keeps out those that must
 * not overlap. An exit or close during work asks for a stop and leaves a mark in endAfterRun_,
 * which is acted on once the work has returned. Layout goes from the client size through places_
 * to the controls.
 */
#include "ui/MainWindow.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "FerrowindRes.h"
#include "selection/BrowseForCsv.h"
#include "selection/SavedList.h"
#include "ui/Controls.h"
#include "ui/SourceOptions.h"
#include "ui/layout/MainWindowRes.h"

namespace fw::ui {
namespace {

using namespace fw::mainwin;

constexpr wchar_t kClassName[] = L"FerrowindMain";
// These timers belong to one window, and WM_TIMER offers each id to the status area first and then
// to the list view, so the three ids must stay distinct.
constexpr UINT_PTR kProgressTimerId = 1;
constexpr UINT_PTR kRowsFrameTimerId = 2;
constexpr UINT_PTR kStatusFrameTimerId = 3;

// Maps a layout index to its window id, on the same base that CreateControls is given: the control
// with index 5 has the id IDC_MAIN_FIRST + 5.
constexpr int Idc(Id id) { return IDC_MAIN_FIRST + static_cast<int>(id); }
// Windows' dialog keyboard handling reports Esc as IDCANCEL, so the two must be equal for such an
// Esc to find its row in the command table.
static_assert(IDM_ESCAPE == IDCANCEL);

// The choices of comShow, in order.
constexpr std::pair<ShowRows, int32_t> kShowEntries[] = {
    {ShowRows::All, IDS_SHOW_ALL_ROWS},
    {ShowRows::Ticked, IDS_SHOW_TICKED_ROWS},
    {ShowRows::Failed, IDS_SHOW_FAILED_ROWS},
};

}  // namespace

// Which rows a command acts on: none in particular; the shown rows (all rows
// while no filter or Show is active); every ticked row, shown or not; or
// every row.
enum class MainWindow::ActsOn { Window, ShownRows, TickedRows, AllRows };

// A button or menu command. One marked NotWhileBusy is ignored while another
// such command is in progress (a run's log wait, or a message box of the add
// command, lets clicks through), and makes the window busy while it runs.
enum class WhenBusy { Run, NotWhileBusy };

struct MainWindow::Command {
    int id;
    void (MainWindow::*handler)();
    WhenBusy whenBusy;
    // RowsToActOn tests for ShownRows alone; a command with another value gets an empty span from
    // it.
    ActsOn actsOn = ActsOn::Window;
};

// OnCommand takes the first row with a matching id, so a second row for the same id would not be
// reached.
const MainWindow::Command MainWindow::kCommands[] = {
    {Idc(cmdAddToGrid), &MainWindow::AddSubscribersToGrid, WhenBusy::NotWhileBusy},
    {Idc(cmdClearGrid), &MainWindow::ClearGrid, WhenBusy::NotWhileBusy},
    {Idc(cmdLogOutUsers), &MainWindow::LogOut, WhenBusy::NotWhileBusy, ActsOn::TickedRows},
    {Idc(cmdResyncSubscribers), &MainWindow::Resync, WhenBusy::NotWhileBusy, ActsOn::TickedRows},
    {Idc(cmdSelectAll), &MainWindow::SelectAll, WhenBusy::Run, ActsOn::ShownRows},
    {Idc(cmdUnselectAll), &MainWindow::UnselectAll, WhenBusy::Run, ActsOn::ShownRows},
    {Idc(cmdSelectFailed), &MainWindow::SelectFailed, WhenBusy::Run, ActsOn::ShownRows},
    // Stop and Esc act only while an add or a run yields, so they must get
    // through while it is busy.
    {Idc(cmdStop), &MainWindow::StopWork, WhenBusy::Run},
    {IDM_ESCAPE, &MainWindow::OnEscape, WhenBusy::Run},
    {IDM_FIND, &MainWindow::FocusFind, WhenBusy::Run},
    {IDM_COPY, &MainWindow::Copy, WhenBusy::Run},
    {Idc(cmdSaveList), &MainWindow::SaveGridList, WhenBusy::NotWhileBusy, ActsOn::AllRows},
    {Idc(cmdCsvDetails), &MainWindow::ShowCsvDetails, WhenBusy::Run},
    {Idc(cmdBrowseForCSV), &MainWindow::BrowseForCsvFile, WhenBusy::Run},
    {Idc(cmdExit), &MainWindow::Exit, WhenBusy::Run},
    {IDM_HELP_HELP, &MainWindow::ShowHelp, WhenBusy::Run},
    {IDM_HELP_ABOUT, &MainWindow::ShowAbout, WhenBusy::Run},
    {IDM_HELP_CHECK_FOR_UPDATED_VERSION, &MainWindow::CheckForUpdatedVersion, WhenBusy::Run},
    {IDM_TASKS_COMMAND_LINE, &MainWindow::ShowCommandLine, WhenBusy::NotWhileBusy},
    {IDM_TASKS_SCHEDULE, &MainWindow::ShowSchedule, WhenBusy::NotWhileBusy},
    {IDM_TASKS_PAST_RUNS, &MainWindow::ShowPastRuns, WhenBusy::NotWhileBusy},
    {IDM_TASKS_RESET_LAYOUT, &MainWindow::ResetWindowLayout, WhenBusy::Run},
};

// The base class reads the parameter before it is moved into services_. The list view and the
// status area are built from services_, so that member must stay declared ahead of them.
MainWindow::MainWindow(HINSTANCE instance, Services services)
    : WindowBase(instance, services.boxes, services.strings, services.languageId),
      services_(std::move(services)),
      listView_(services_.grid, services_.strings, services_.clock, kRowsFrameTimerId),
      status_(kProgressTimerId, kStatusFrameTimerId, services_.clock, services_.strings) {}

MainWindow::~MainWindow() {
    // Destroyed here, while the window's own handlers still exist.
    if (Hwnd()) DestroyWindow(Hwnd());
}

bool MainWindow::Create() {
    if (!CreateBaseWindow({.className = kClassName, .iconId = IDI_FERROWIND, .caption = L"Ferrowind"}))
        return false;
    CreateMenuBar(kMenu);
    CreateAccelerators(kKeys);
    CreateControls(kControls, IDC_MAIN_FIRST);
    SetControlText(txtUsersInGrid, u"0");
    listView_.Attach({.list = ControlAt(gridSubscribers),
                      .usersInGrid = ControlAt(txtUsersInGrid),
                      .logOut = ControlAt(cmdLogOutUsers),
                      .resync = ControlAt(cmdResyncSubscribers),
                      .selectFailed = ControlAt(cmdSelectFailed),
                      .counts = ControlAt(lblCounts),
                      .owner = Hwnd()},
                     [this](int twips) { return Px(twips); });
    // Recorded before any change of DPI can be handled, as OnDpiChanged scales the column widths
    // from this value.
    columnsDpi_ = Dpi();
    ShowShowEntries();
    // The owner's totals as they are (start-up may have filled it).
    listView_.OnGridChanged({.rows = true, .results = true, .shown = true});
    status_.Attach({.owner = Hwnd(), .bar = ControlAt(progressBar), .stop = ControlAt(cmdStop), .text = ControlAt(lblStatus)},
                   [this] { PlaceProgressBar(); });
    SizeClientTo(kDesignClientWidth, kDesignClientHeight);
    // Windows sends WM_SIZE only when the size changes, so this call gives the resize rule its
    // turn even if the line above changed nothing.
    OnSize();
    return true;
}

void MainWindow::OnDpiChanged() {
    // The old DPI is needed here, so columnsDpi_ is updated afterwards. Going from 96 to 144
    // passes that pair, and the next change then starts from 144.
    listView_.ScaleColumnWidths(columnsDpi_, Dpi());
    columnsDpi_ = Dpi();
    OnSize();
}

void MainWindow::OnSize() {
    // WM_SIZE already arrives while the window is being created, before there are controls to
    // place.
    if (!ControlAt(gridSubscribers)) return;
    // FollowResizeRule deals in client sizes and ApplyResize in outer ones, so the size is
    // converted on the way in and back on the way out. ApplyResize works on places_, which
    // PlaceControls reads next.
    const bool place = FollowResizeRule([this](WindowSize client, bool minimized) {
        return ClientFromOuter(ApplyResize(places_, OuterFromClient(client), minimized));
    });
    if (!place) return;
    PlaceControls([&](int index) { return ClientRect(places_, static_cast<Id>(index)); });
    // PlaceControls has just put the bar at its ordinary place; during work it belongs beside
    // Stop.
    if (status_.Working()) PlaceProgressBar();
}

void MainWindow::ApplyLanguage() {
    WindowBase::ApplyLanguage();
    listView_.ApplyLanguage();
    ShowShowEntries();
    // The status line is finished text, so it is made again from the kept report; without a report
    // there is nothing to translate.
    if (csvReport_) SetControlText(lblCsvStatus, CsvStatusLine(*csvReport_, services_.strings));
    status_.ApplyLanguage();
}

void MainWindow::ShowShowEntries() {
    const ComboBox show(ControlAt(comShow));
    // The choice is kept by index across the refill, which works because the order of the entries
    // is the same in each language. With nothing selected yet, a negative index becomes 0, All.
    const int chosen = std::max(show.Selected(), 0);
    show.Clear();
    for (const auto& entry : kShowEntries) show.Add(S(entry.second));
    show.Select(chosen);
}

void MainWindow::ApplyFilter() {
    RowFilter filter{.text = Control(ControlAt(txtFilter)).GetText()};
    const int chosen = ComboBox(ControlAt(comShow)).Selected();
    // Without a valid choice filter.show keeps its default. Index 1, for example, gives
    // ShowRows::Ticked.
    if (chosen >= 0 && chosen < static_cast<int>(std::size(kShowEntries)))
        filter.show = kShowEntries[static_cast<size_t>(chosen)].first;
    Grid().SetFilter(std::move(filter));
}

void MainWindow::ShowLists() {
    // Each list is emptied before it is filled, so a repeated call doesn't double the entries.
    // ReadSelection returns bare indices, so the entries must keep the order of the list they come
    // from.
    auto fill = [&](Id id, const auto& entries, const auto& textOf) {
        const ComboBox list(ControlAt(id));
        list.Clear();
        for (const auto& e : entries) list.Add(textOf(e));
    };
    const auto display = [](const BoundEntry& e) -> const Text& { return e.display; };
    fill(comSubscribersCOS, services_.lists.classesOfService.Visible(), display);
    fill(comSubscribersDL, services_.lists.distributionLists.Visible(), display);
    fill(comSubscriberSwitch, services_.lists.switches, [](const Text& s) -> const Text& { return s; });
}

void MainWindow::Show() {
    // The lists must be filled before RestoreWindow, which selects remembered entries in them by
    // index. RestoreWindow in turn runs before ShowWindow gets its result, so the window appears
    // already in its place.
    ShowLists();
    ShowWindow(Hwnd(), RestoreWindow());
    UpdateWindow(Hwnd());
    SetFocus(ControlAt(optSubscriberAll));
}

SelectionInput MainWindow::ReadSelection() const {
    SelectionInput in;
    // The first checked option decides; if none is checked, in.source keeps its default. The other
    // fields are read whatever the source, so the caller must look at those that belong to it.
    for (const auto& [option, source] : kSourceOptions) {
        if (Button(ControlAt(option)).IsChecked()) {
            in.source = source;
            break;
        }
    }
    in.rangeLow = Control(ControlAt(txtSubscriberExtensionRangeLow)).GetText();
    in.rangeHigh = Control(ControlAt(txtSubscriberExtensionRangeHigh)).GetText();
    in.distributionList = ComboBox(ControlAt(comSubscribersDL)).Selected();
    in.classOfService = ComboBox(ControlAt(comSubscribersCOS)).Selected();
    in.switchEntry = ComboBox(ControlAt(comSubscriberSwitch)).Selected();
    in.csvPath = Control(ControlAt(txtCSVPath)).GetText();
    return in;
}

// ---- Commands ----

bool MainWindow::OnCommand(int id) {
    // A known id returns true even when the command is ignored for being busy, so HandleMessage
    // treats it as handled.
    for (const Command& c : kCommands) {
        if (c.id != id) continue;
        // Keeps the outer command for later: when Select all is clicked during a resync, command_
        // points to the Select all row and then to the resync row again.
        const Command* outer = std::exchange(command_, &c);  // a run lets other commands in
        try {
            if (c.whenBusy == WhenBusy::Run) {
                (this->*c.handler)();
            } else if (!busy_.IsBusy()) {
                // The scope ends the busy state when the handler returns or throws.
                const BusyState::Scope busy(busy_);
                (this->*c.handler)();
            }
        } catch (...) {
            // Put back on this path too, or RowsToActOn would go on reading the row of a command
            // that has ended.
            command_ = outer;
            throw;
        }
        command_ = outer;
        return true;
    }
    return false;
}

std::span<const int32_t> MainWindow::RowsToActOn() {
    if (command_ && command_->actsOn == ActsOn::ShownRows) return Shown().Rows();
    return {};
}

void MainWindow::SaveGridList() {
    if (const std::optional<AppError> failure =
            SaveList(Grid(), services_.fileDialog, services_.files, services_.codePage, services_.strings))
        services_.boxes.Show(SaveListFailedText(*failure, services_.strings), kProgramTitle, MsgButtons::Ok);
}

void MainWindow::ClearGrid() {
    Grid().ClearGrid();
    // What the window knows about the rows goes with them: TicksDiffer reads the count and
    // loadedRun_, and RunRecorded would otherwise name the old run as its source.
    addsSinceClear_ = 0;
    loadedRun_.reset();
    ShowCsvReport(std::nullopt);
    status_.Clear();
}
void MainWindow::SelectAll() { Grid().SelectAll(RowsToActOn()); }
void MainWindow::UnselectAll() { Grid().UnselectAll(RowsToActOn()); }
void MainWindow::SelectFailed() { Grid().SelectFailed(RowsToActOn()); }

void MainWindow::OnEscape() {
    const Control filter(ControlAt(txtFilter));
    // With text in the focused filter box during a run, the first Esc clears the text and the
    // second one asks for the stop.
    if (GetFocus() == filter.Hwnd() && !filter.GetText().empty()) {
        filter.SetText(Text());  // the box's change applies the empty filter
        return;
    }
    StopWork();
}

void MainWindow::FocusFind() {
    const Edit filter(ControlAt(txtFilter));
    filter.Focus();
    filter.SelectAll();
}

void MainWindow::Copy() {
    const HWND focus = GetFocus();
    if (focus == ControlAt(gridSubscribers)) {
        listView_.CopyShownRows();
    } else if (focus) {
        // The shortcut takes Ctrl+C before the focused control sees it, so the copy is handed on
        // as a message.
        SendMessageW(focus, WM_COPY, 0, 0);
    }
}

void MainWindow::StopWork() { status_.RequestStop(); }

void MainWindow::BrowseForCsvFile() {
    const Control path(ControlAt(txtCSVPath));
    path.SetText(BrowseForCsv(path.GetText(), services_.fileDialog, services_.strings));
}

void MainWindow::Exit() {
    // The work is still on the call stack here, so exiting has to wait; EndIfAskedDuringRun calls
    // Exit again afterwards.
    if (status_.Working()) {
        if (AskToStopFirst()) endAfterRun_ = EndAfterRun::Exit;
        return;
    }
    if (services_.exit) services_.exit();
}

bool MainWindow::AskToStopFirst() {
    if (services_.boxes.Show(S(IDS_STOP_BEFORE_EXIT), kProgramTitle, MsgButtons::OkCancel) != MsgResult::Ok)
        return false;
    StopWork();
    return true;
}

void MainWindow::EndIfAskedDuringRun() {
    // The mark is cleared as it is taken, so one request ends the window once.
    const EndAfterRun end = std::exchange(endAfterRun_, EndAfterRun::None);
    if (end == EndAfterRun::Exit) Exit();
    // Posted rather than sent, so that the running handler returns before the window closes.
    if (end == EndAfterRun::Close) PostMessageW(Hwnd(), WM_CLOSE, 0, 0);
}

void MainWindow::PlaceProgressBar() {
    // Both places are relative to frameProgress, so the frame's corner is added: a left of 120 in
    // a frame at 240 becomes 360.
    TwipsRect bar = status_.Working() ? ProgressBarBesideStop(places_) : places_[progressBar];
    const TwipsRect frame = places_[frameProgress];
    bar.left += frame.left;
    bar.top += frame.top;
    Control(status_.BarHwnd()).Move(PixelRect(bar));
}

void MainWindow::ShowHelp() {
    if (services_.showHelp) services_.showHelp();
}
void MainWindow::ShowAbout() {
    if (services_.showAbout) services_.showAbout();
}
void MainWindow::CheckForUpdatedVersion() {
    if (!services_.checkForUpdatedVersion) return;
    const HourglassScope hourglass(*this);
    services_.checkForUpdatedVersion();
}

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // Messages registered at run time have no constant number and can't be case labels, so the
    // status area is asked before the switch.
    if (status_.OnShellMessage(msg)) return 0;
    switch (msg) {
    case WM_SIZE: OnSize(); return 0;
    case WM_GETMINMAXINFO: {
        // The smallest client the resize rules allow.
        LimitClientTo(*reinterpret_cast<MINMAXINFO*>(lp), ClientFromOuter({kMinWidth, kMinHeight}));
        return 0;
    }
    case WM_COMMAND:
        // Buttons and menus alike send code 0 (BN_CLICKED), shortcut keys 1.
        if ((HIWORD(wp) == 0 || (HIWORD(wp) == 1 && lp == 0)) && OnCommand(LOWORD(wp))) return 0;
        // EN_CHANGE also comes when code sets the text, which OnEscape relies on. CBN_SELCHANGE
        // comes from the user's choice alone, so refilling comShow does not filter again.
        if ((LOWORD(wp) == Idc(txtFilter) && HIWORD(wp) == EN_CHANGE) ||
            (LOWORD(wp) == Idc(comShow) && HIWORD(wp) == CBN_SELCHANGE)) {
            ApplyFilter();
            return 0;
        }
        break;
    case WM_NOTIFY:
        if (const auto answer = listView_.OnNotify(*reinterpret_cast<const NMHDR*>(lp))) return *answer;
        return 0;
    case WM_TIMER:
        if (status_.OnTimer(wp) || listView_.OnTimer(wp)) return 0;
        break;
    case WM_CLOSE:
        // Closing the window under an add or a run would end it inside a
        // subscriber.
        if (status_.Working()) {
            if (AskToStopFirst()) endAfterRun_ = EndAfterRun::Close;
            return 0;
        }
        break;
    case WM_DESTROY:
        // WM_DESTROY reaches a window before its children are destroyed, so the controls can still
        // be read.
        RememberWindow();
        PostQuitMessage(0);
        return 0;
    }
    return DefaultHandling(msg, wp, lp);
}

}  // namespace fw::ui
