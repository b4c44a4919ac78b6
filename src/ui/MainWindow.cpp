#include "ui/MainWindow.h"

#include <utility>

#include "FerrowindRes.h"
#include "selection/BrowseForCsv.h"
#include "selection/SavedList.h"
#include "ui/Controls.h"
#include "ui/layout/MainWindowRes.h"

namespace fw::ui {
namespace {

using namespace fw::mainwin;

constexpr wchar_t kClassName[] = L"FerrowindMain";
constexpr UINT_PTR kProgressTimerId = 1;

constexpr int Idc(Id id) { return IDC_MAIN_FIRST + static_cast<int>(id); }

// Which option button chooses which selection source.
constexpr std::pair<Id, SelectionSource> kSourceOptions[] = {
    {optSubscriberAll, SelectionSource::All},
    {optSubscriberExtensionRange, SelectionSource::ExtensionRange},
    {optSubscriberDL, SelectionSource::DistributionList},
    {optSubscriberCOS, SelectionSource::ClassOfService},
    {optSubscribersAssignedToSwitch, SelectionSource::Switch},
    {optSubscribersInCSV, SelectionSource::CsvFile},
};

}  // namespace

// A button or menu command. One marked NotWhileBusy is ignored while another
// such command is in progress (a run's log wait, or a message box of the add
// command, lets clicks through), and makes the window busy while it runs.
enum class WhenBusy { Run, NotWhileBusy };

struct MainWindow::Command {
    int id;
    void (MainWindow::*handler)();
    WhenBusy whenBusy;
};

const MainWindow::Command MainWindow::kCommands[] = {
    {Idc(cmdAddToGrid), &MainWindow::AddSubscribersToGrid, WhenBusy::NotWhileBusy},
    {Idc(cmdClearGrid), &MainWindow::ClearGrid, WhenBusy::NotWhileBusy},
    {Idc(cmdLogOutUsers), &MainWindow::LogOut, WhenBusy::NotWhileBusy},
    {Idc(cmdResyncSubscribers), &MainWindow::Resync, WhenBusy::NotWhileBusy},
    {Idc(cmdSelectAll), &MainWindow::SelectAll, WhenBusy::Run},
    {Idc(cmdUnselectAll), &MainWindow::UnselectAll, WhenBusy::Run},
    {Idc(cmdSelectFailed), &MainWindow::SelectFailed, WhenBusy::Run},
    // Stop and Esc (IsDialogMessage turns Esc into IDCANCEL) act only while
    // an add or a run yields, so they must get through while it is busy.
    {Idc(cmdStop), &MainWindow::StopWork, WhenBusy::Run},
    {IDCANCEL, &MainWindow::StopWork, WhenBusy::Run},
    {Idc(cmdSaveList), &MainWindow::SaveGridList, WhenBusy::NotWhileBusy},
    {Idc(cmdCsvDetails), &MainWindow::ShowCsvDetails, WhenBusy::Run},
    {Idc(cmdBrowseForCSV), &MainWindow::BrowseForCsvFile, WhenBusy::Run},
    {Idc(cmdExit), &MainWindow::Exit, WhenBusy::Run},
    {IDM_HELP_HELP, &MainWindow::ShowHelp, WhenBusy::Run},
    {IDM_HELP_ABOUT, &MainWindow::ShowAbout, WhenBusy::Run},
    {IDM_HELP_CHECK_FOR_UPDATED_VERSION, &MainWindow::CheckForUpdatedVersion, WhenBusy::Run},
};

MainWindow::MainWindow(HINSTANCE instance, Services services)
    : WindowBase(instance, services.boxes, services.strings, services.languageId),
      services_(std::move(services)),
      listView_(services_.grid),
      status_(kProgressTimerId, services_.clock, services_.strings) {}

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
                      .selectFailed = ControlAt(cmdSelectFailed)},
                     [this](int twips) { return Px(twips); });
    status_.Attach({.owner = Hwnd(), .bar = ControlAt(progressBar), .stop = ControlAt(cmdStop), .text = ControlAt(lblStatus)},
                   [this] { PlaceProgressBar(); });
    SizeClientTo(kDesignClientWidth, kDesignClientHeight);
    OnSize();
    return true;
}

void MainWindow::OnDpiChanged() {
    listView_.SetColumnWidths([this](int twips) { return Px(twips); });
    OnSize();
}

void MainWindow::OnSize() {
    if (!ControlAt(gridSubscribers)) return;
    const bool place = FollowResizeRule([this](WindowSize client, bool minimized) {
        return ClientFromOuter(ApplyResize(places_, OuterFromClient(client), minimized));
    });
    if (!place) return;
    PlaceControls([&](int index) { return ClientRect(places_, static_cast<Id>(index)); });
    if (status_.Working()) PlaceProgressBar();
}

void MainWindow::ApplyLanguage() {
    WindowBase::ApplyLanguage();
    listView_.SetHeaders([this](int id) { return S(id); });
    if (csvReport_) SetControlText(lblCsvStatus, CsvStatusLine(*csvReport_, services_.strings));
    status_.ApplyLanguage();
}

void MainWindow::ShowLists() {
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
    ShowLists();
    listView_.Repaint();
    ShowWindow(Hwnd(), SW_SHOWDEFAULT);
    UpdateWindow(Hwnd());
    SetFocus(ControlAt(optSubscriberAll));
}

SelectionInput MainWindow::ReadSelection() const {
    SelectionInput in;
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
    for (const Command& c : kCommands) {
        if (c.id != id) continue;
        if (c.whenBusy == WhenBusy::Run) {
            (this->*c.handler)();
        } else if (!busy_.IsBusy()) {
            const BusyState::Scope busy(busy_);
            (this->*c.handler)();
        }
        return true;
    }
    return false;
}

void MainWindow::AddSubscribersToGrid() {
    const StartupValues& values = services_.startupValues();
    // No hourglass: the add keeps the window alive, shows where it is in the
    // status area and can be stopped there.
    AddOutcome outcome = RunAddCommand(ReadSelection(), AddCommandServices{
                                                            .session = values.directorySession,
                                                            .homeServerId = values.homeServerId,
                                                            .lists = services_.lists,
                                                            .grid = Grid(),
                                                            .boxes = services_.boxes,
                                                            .strings = services_.strings,
                                                            .files = services_.files,
                                                            .codePage = services_.codePage,
                                                            .pacer = services_.pacer,
                                                            .progress = status_,
                                                        });
    status_.EmptyBar();  // the grid changed: a previous run's bar no longer tells of it
    if (outcome.resetToAllSubscribers) {
        CheckOption(optSubscriberAll);
        SetControlText(txtCSVPath, Text());
    }
    ShowCsvReport(std::move(outcome.csvReport));
    EndIfAskedDuringRun();
}

void MainWindow::ShowCsvReport(std::optional<CsvReport> report) {
    csvReport_ = std::move(report);
    const Control status(ControlAt(lblCsvStatus));
    if (csvReport_) status.SetText(CsvStatusLine(*csvReport_, services_.strings));
    status.Show(csvReport_.has_value());
    Control(ControlAt(cmdCsvDetails)).Show(csvReport_.has_value());
}

void MainWindow::ShowCsvDetails() {
    if (csvReport_)
        services_.boxes.Show(CsvDetails(*csvReport_, services_.strings), kProgramTitle, MsgButtons::Ok);
}

void MainWindow::SaveGridList() {
    SaveList(services_.grid, services_.fileDialog, services_.files, services_.codePage, services_.boxes,
             services_.strings);
}

void MainWindow::ClearGrid() {
    Grid().ClearGrid();
    ShowCsvReport(std::nullopt);
    status_.Clear();
}
void MainWindow::SelectAll() { Grid().SelectAll(); }
void MainWindow::UnselectAll() { Grid().UnselectAll(); }
void MainWindow::SelectFailed() { Grid().SelectFailed(); }

void MainWindow::StopWork() { status_.RequestStop(); }

void MainWindow::BrowseForCsvFile() {
    const Control path(ControlAt(txtCSVPath));
    path.SetText(BrowseForCsv(path.GetText(), services_.fileDialog, services_.strings));
}

void MainWindow::Exit() {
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
    const EndAfterRun end = std::exchange(endAfterRun_, EndAfterRun::None);
    if (end == EndAfterRun::Exit) Exit();
    if (end == EndAfterRun::Close) PostMessageW(Hwnd(), WM_CLOSE, 0, 0);
}

RunServices MainWindow::RunServicesFor(const StartupValues& values) {
    return RunServices{
        .session = values.directorySession,
        .notifier = values.notifier,
        .grid = services_.grid,
        .results = Grid(),
        .view = *this,
        .log = services_.runLog,
        .clock = services_.clock,
        .codePage = services_.codePage,
        .boxes = services_.boxes,
        .strings = services_.strings,
        .process = services_.process,
    };
}

void MainWindow::LogOut() {
    RunLogout(RunServicesFor(services_.startupValues()));
    EndIfAskedDuringRun();
}

void MainWindow::Resync() {
    RunResync(RunServicesFor(services_.startupValues()));
    EndIfAskedDuringRun();
}

bool MainWindow::ForceLampOffTicked() { return Button(ControlAt(chkForceLampOff)).IsChecked(); }

void MainWindow::PlaceProgressBar() {
    TwipsRect bar = status_.Working() ? ProgressBarBesideStop(places_) : places_[progressBar];
    const TwipsRect frame = places_[frameProgress];
    bar.left += frame.left;
    bar.top += frame.top;
    Control(status_.BarHwnd()).Move(RECT{Px(bar.left), Px(bar.top), Px(bar.left + bar.width), Px(bar.top + bar.height)});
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
        break;
    case WM_NOTIFY: listView_.OnNotify(*reinterpret_cast<const NMHDR*>(lp)); return 0;
    case WM_TIMER:
        if (status_.OnTimer(wp)) return 0;
        break;
    case WM_CLOSE:
        // Closing the window under an add or a run would end it inside a
        // subscriber.
        if (status_.Working()) {
            if (AskToStopFirst()) endAfterRun_ = EndAfterRun::Close;
            return 0;
        }
        break;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefaultHandling(msg, wp, lp);
}

}  // namespace fw::ui
