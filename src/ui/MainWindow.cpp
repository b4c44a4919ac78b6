#include "ui/MainWindow.h"

#include <algorithm>
#include <array>
#include <utility>

#include "FerrowindRes.h"
#include "selection/BrowseForCsv.h"
#include "selection/SavedList.h"
#include "ui/layout/MainWindowRes.h"
#include "ui/layout/ProgressFill.h"

namespace fw::ui {
namespace {

using namespace fw::mainwin;

constexpr wchar_t kClassName[] = L"FerrowindMain";

// One frame of a 60 Hz display: the progress bar is told a new value at most
// this often during a run.
constexpr UINT kProgressFrameMs = 16;
constexpr UINT_PTR kProgressTimerId = 1;

constexpr int Idc(Id id) { return IDC_MAIN_FIRST + static_cast<int>(id); }

// The ListView shows the model's shown columns, in model order: its column
// i is model column kShownColumns[i], and its item column carries the check
// boxes.
constexpr int kShownColumnCount = static_cast<int>(
    std::count_if(kGridColumns.begin(), kGridColumns.end(), [](const GridColumn& c) { return c.shown; }));
constexpr std::array<int, kShownColumnCount> kShownColumns = [] {
    std::array<int, kShownColumnCount> shown{};
    size_t n = 0;
    for (int col = 0; col < kGridColumnCount; ++col)
        if (kGridColumns[static_cast<size_t>(col)].shown) shown[n++] = col;
    return shown;
}();
constexpr int kCheckColumn = kShownColumns[0];
static_assert(kGridColumns[kCheckColumn].checkBox, "the first shown column holds the check boxes");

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
    {Idc(cmdView), &MainWindow::AddSubscribersToGrid, WhenBusy::NotWhileBusy},
    {Idc(cmdClearGrid), &MainWindow::ClearGrid, WhenBusy::NotWhileBusy},
    {Idc(cmdLogOutUsers), &MainWindow::LogOut, WhenBusy::NotWhileBusy},
    {Idc(cmdResyncSubscribers), &MainWindow::Resync, WhenBusy::NotWhileBusy},
    {Idc(cmdSelectAll), &MainWindow::SelectAll, WhenBusy::Run},
    {Idc(cmdUnselectAll), &MainWindow::UnselectAll, WhenBusy::Run},
    {Idc(cmdSelectFailed), &MainWindow::SelectFailed, WhenBusy::Run},
    // Stop and Esc (IsDialogMessage turns Esc into IDCANCEL) act only while
    // a run yields, so they must get through while it is busy.
    {Idc(cmdStop), &MainWindow::StopRun, WhenBusy::Run},
    {IDCANCEL, &MainWindow::StopRun, WhenBusy::Run},
    {Idc(cmdSaveList), &MainWindow::SaveGridList, WhenBusy::NotWhileBusy},
    {Idc(cmdCsvDetails), &MainWindow::ShowCsvDetails, WhenBusy::Run},
    {Idc(cmdBrowseForCSV), &MainWindow::BrowseForCsvFile, WhenBusy::Run},
    {Idc(cmdExit), &MainWindow::Exit, WhenBusy::Run},
    {IDM_HELP_HELP, &MainWindow::ShowHelp, WhenBusy::Run},
    {IDM_HELP_ABOUT, &MainWindow::ShowAbout, WhenBusy::Run},
    {IDM_HELP_CHECK_FOR_UPDATED_VERSION, &MainWindow::CheckForUpdatedVersion, WhenBusy::Run},
};

MainWindow::MainWindow(HINSTANCE instance, Services services)
    : WindowBase(instance, services.boxes), services_(std::move(services)), grid_(services_.grid, *this) {}

MainWindow::~MainWindow() {
    // Destroyed here, while the window's own handlers still exist.
    if (Hwnd()) DestroyWindow(Hwnd());
}

Text MainWindow::S(int id) const { return services_.strings.Load(id); }

bool MainWindow::Create() {
    if (!CreateBaseWindow({.className = kClassName, .iconId = IDI_FERROWIND, .caption = L"Ferrowind"}))
        return false;
    CreateMenuBar(kMenu);
    CreateControls(kControls, IDC_MAIN_FIRST);
    SetControlText(txtUsersInGrid, u"0");
    SetUpGrid();
    SizeClientTo(kDesignClientWidth, kDesignClientHeight);
    OnSize();
    return true;
}

void MainWindow::SetUpGrid() {
    const ListView lv(ControlAt(myGrid));
    lv.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
    // Ticks live in the model: the ListView asks for them row by row.
    lv.SetCallbackMask(LVIS_STATEIMAGEMASK);
    for (int i = 0; i < kShownColumnCount; ++i)
        lv.InsertColumn(i, Text(), Px(kGridColumns[static_cast<size_t>(kShownColumns[i])].widthTwips));
}

void MainWindow::OnDpiChanged() {
    const ListView lv(ControlAt(myGrid));
    for (int i = 0; i < kShownColumnCount; ++i)
        lv.SetColumnWidth(i, Px(kGridColumns[static_cast<size_t>(kShownColumns[i])].widthTwips));
    OnSize();
}

void MainWindow::OnSize() {
    if (inResize_ || !ControlAt(myGrid)) return;
    const bool minimized = IsIconic(Hwnd()) != FALSE;
    RECT cr;
    GetClientRect(Hwnd(), &cr);
    const WindowSize client{ToTwips(cr.right), ToTwips(cr.bottom)};
    const WindowSize outer = OuterFromClient(client);
    const WindowSize corrected = ApplyResize(places_, outer, minimized);
    if (minimized) return;
    if (corrected.width > outer.width || corrected.height > outer.height) {
        const WindowSize want = ClientFromOuter(corrected);
        inResize_ = true;
        SizeClientTo(std::max(want.width, client.width), std::max(want.height, client.height));
        inResize_ = false;
    }
    PlaceControls([&](int index) { return ClientRect(places_, static_cast<Id>(index)); });
    if (stopOffered_) PlaceProgressBar();
}

void MainWindow::OnMinMaxInfo(MINMAXINFO& info) const {
    // The smallest client the resize rules allow, as a window size.
    const WindowSize least = ClientFromOuter({kMinWidth, kMinHeight});
    RECT r{0, 0, Px(least.width), Px(least.height)};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(Hwnd(), GWL_STYLE)), TRUE,
                       static_cast<DWORD>(GetWindowLongPtrW(Hwnd(), GWL_EXSTYLE)));
    info.ptMinTrackSize.x = r.right - r.left;
    info.ptMinTrackSize.y = r.bottom - r.top;
}

void MainWindow::InitializeLanguages() {
    if (services_.initializeLanguages) services_.initializeLanguages();
}

void MainWindow::frmMain_Auto_Init() {
    SetFormFonts(services_.languageId ? services_.languageId() : 0);
    const auto text = [this](int id) { return S(id); };
    Control(Hwnd()).SetText(S(IDS_PROGRAM_TITLE));
    SetCaptions(kControls, text);
    SetMenuCaptions(text);
    GridModel& model = services_.grid;
    for (int col = 0; col < kGridColumnCount; ++col) {
        const GridColumn& c = kGridColumns[static_cast<size_t>(col)];
        if (c.headerId != kNoHeaderId) model.SetCell(0, col, S(c.headerId));
        else if (*c.fixedHeader) model.SetCell(0, col, c.fixedHeader);
    }
    ShowColumnTitles();
    if (csvReport_) SetControlText(lblCsvStatus, CsvStatusLine(*csvReport_, services_.strings));
}

void MainWindow::ShowColumnTitles() {
    const ListView lv(ControlAt(myGrid));
    for (int i = 0; i < kShownColumnCount; ++i) lv.SetColumnTitle(i, services_.grid.Cell(0, kShownColumns[i]));
}

void MainWindow::ShowLists() {
    auto fillBound = [&](Id visible, Id hidden, const BoundList& list) {
        const ComboBox v(ControlAt(visible)), h(ControlAt(hidden));
        v.Clear();
        h.Clear();
        for (const auto& e : list.Visible()) v.Add(e.display);
        for (const auto& a : list.Hidden()) h.Add(a);
    };
    fillBound(ComSubscribersCOS, comHiddenCOS, services_.lists.classesOfService);
    fillBound(comSubscribersDL, comHiddenDL, services_.lists.distributionLists);
    const ComboBox sw(ControlAt(comSubscriberSwitch));
    sw.Clear();
    for (const auto& s : services_.lists.switches) sw.Add(s);
}

void MainWindow::ShowMainWindow() {
    ShowLists();
    ShowColumnTitles();
    Repaint();
    ShowWindow(Hwnd(), SW_SHOWDEFAULT);
    UpdateWindow(Hwnd());
    SetFocus(ControlAt(optSubscriberAll));
}

void MainWindow::LaunchUpdateScript() {
    if (services_.launchUpdateScript) services_.launchUpdateScript();
}

// ---- IGridView ----

// The item count is told only when it changed: telling it again costs the
// list its scroll bars' update and a paint of its own, and owner data needs
// no more than the invalidation to show the model's new contents.
void MainWindow::Repaint() {
    const ListView lv(ControlAt(myGrid));
    const int items = std::max(services_.grid.Rows() - 1, 0);
    if (lv.ItemCount() != items) lv.SetItemCount(items);
    if (services_.grid.Redraw()) lv.Invalidate();
}

void MainWindow::SetRedraw(bool on) { ListView(ControlAt(myGrid)).SetRedraw(on); }

// A run repaints each row it has done; only a row on the page shown has
// anything to paint, and invalidating one is a round trip to the window
// system. A row scrolled into view later is drawn from the model anyway.
void MainWindow::RepaintRow(int row) {
    if (row < 1) return;
    const ListView lv(ControlAt(myGrid));
    if (lv.ItemOnPage(row - 1)) lv.RedrawItems(row - 1, row - 1);
}

void MainWindow::SetUsersInGrid(const Text& text) { SetControlText(txtUsersInGrid, text); }
void MainWindow::EnableLogOut(bool on) { Control(ControlAt(cmdLogOutUsers)).Enable(on); }
void MainWindow::EnableResync(bool on) { Control(ControlAt(cmdResyncSubscribers)).Enable(on); }
void MainWindow::EnableSelectFailed(bool on) { Control(ControlAt(cmdSelectFailed)).Enable(on); }

// ---- ISelectionView ----

SelectionInput MainWindow::ReadSelection() {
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
    in.classOfService = ComboBox(ControlAt(ComSubscribersCOS)).Selected();
    in.switchEntry = ComboBox(ControlAt(comSubscriberSwitch)).Selected();
    in.csvPath = Control(ControlAt(txtCSVPath)).GetText();
    return in;
}

void MainWindow::SetHourglass(bool on) { WindowBase::SetHourglass(on); }

void MainWindow::ResetToAllSubscribers() {
    CheckOption(optSubscriberAll);
    SetControlText(txtCSVPath, Text());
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
    ShowCsvReport(RunAddCommand(AddCommandServices{
        .session = values.directorySession,
        .homeServerId = values.homeServerId,
        .lists = services_.lists,
        .grid = grid_,
        .view = *this,
        .boxes = services_.boxes,
        .strings = services_.strings,
        .files = services_.files,
        .codePage = services_.codePage,
    }));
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
    grid_.ClearGrid();
    ShowCsvReport(std::nullopt);
}
void MainWindow::SelectAll() { grid_.SelectAll(); }
void MainWindow::UnselectAll() { grid_.UnselectAll(); }
void MainWindow::SelectFailed() { grid_.SelectFailed(); }

void MainWindow::StopRun() {
    if (!stopOffered_) return;
    stopRequested_ = true;
    Control(ControlAt(cmdStop)).Enable(false);  // taken: the run ends after the current subscriber
}

void MainWindow::BrowseForCsvFile() {
    const Control path(ControlAt(txtCSVPath));
    path.SetText(BrowseForCsv(path.GetText(), services_.fileDialog, services_.strings));
}

void MainWindow::Exit() {
    if (stopOffered_) {
        if (AskToStopFirst()) endAfterRun_ = EndAfterRun::Exit;
        return;
    }
    if (services_.exit) services_.exit();
}

bool MainWindow::AskToStopFirst() {
    if (services_.boxes.Show(S(IDS_STOP_BEFORE_EXIT), kProgramTitle, MsgButtons::OkCancel) != MsgResult::Ok)
        return false;
    StopRun();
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
        .results = grid_,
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
// The bar's range is set one end at a time, as the run does it.
void MainWindow::SetProgressMin(int value) {
    progress_.min = value;
    SetProgressRange();
}
void MainWindow::SetProgressMax(int value) {
    progress_.max = value;
    SetProgressRange();
}
void MainWindow::SetProgressRange() {
    const ui::ProgressBar bar = Bar();
    if (progress_.shown != progress_.value) bar.SetPos(progress_.value);
    bar.SetRange(progress_.min, progress_.max);
    progress_.value = progress_.shown = bar.Pos();  // as the control keeps it within the range
}
// A run steps the bar once per row, and every value the control is told
// repaints the whole bar, a dear paint under Wine. So the control is told
// only values it would draw differently, and not more often than a display
// shows frames; the range's ends at once, a value held back by a timer.
void MainWindow::SetProgressValue(int value) {
    const int next = progress_.min <= progress_.max ? std::clamp(value, progress_.min, progress_.max) : value;
    progress_.value = next;
    RECT client{};
    GetClientRect(Bar().Hwnd(), &client);
    if (!ProgressFillMoves(progress_.shown, next, progress_.min, progress_.max, client.right - client.left)) return;
    const bool end = next == progress_.min || next == progress_.max;
    if (!end && GetTickCount64() - progress_.toldAt < kProgressFrameMs) {
        if (!progress_.timerSet)
            progress_.timerSet = SetTimer(Hwnd(), kProgressTimerId, kProgressFrameMs, nullptr) != 0;
        if (progress_.timerSet) return;
    }
    TellProgressBar();
}
void MainWindow::TellProgressBar() {
    const ui::ProgressBar bar = Bar();
    bar.SetPos(progress_.value);
    progress_.value = progress_.shown = bar.Pos();
    progress_.toldAt = GetTickCount64();
    progress_.toldSinceRepaint = true;
}
void MainWindow::OnProgressTimer() {
    KillTimer(Hwnd(), kProgressTimerId);
    progress_.timerSet = false;
    if (progress_.shown != progress_.value) TellProgressBar();
}
int MainWindow::ProgressValue() { return progress_.value; }
// Only a bar told a new value has something new to paint; anything else
// that needs painting is painted at the next pass of the message pump, which
// the run's next log line makes.
void MainWindow::RepaintProgress() {
    if (!progress_.toldSinceRepaint) return;
    progress_.toldSinceRepaint = false;
    UpdateWindow(Bar().Hwnd());
}
void MainWindow::OfferStop(bool on) {
    stopOffered_ = on;
    if (on) stopRequested_ = false;
    const Control stop(ControlAt(cmdStop));
    stop.Enable(on);
    stop.Show(on);
    PlaceProgressBar();
}

bool MainWindow::StopRequested() { return stopRequested_; }

void MainWindow::PlaceProgressBar() {
    TwipsRect bar = stopOffered_ ? ProgressBarBesideStop(places_) : places_[mainwin::ProgressBar];
    const TwipsRect frame = places_[frameProgress];
    bar.left += frame.left;
    bar.top += frame.top;
    Bar().Move(RECT{Px(bar.left), Px(bar.top), Px(bar.left + bar.width), Px(bar.top + bar.height)});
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

// ---- The grid ----

void MainWindow::OnGetDispInfo(NMLVDISPINFOW& info) const {
    LVITEMW& item = info.item;
    const int row = item.iItem + 1;
    const GridModel& model = services_.grid;
    if (row < 1 || row >= model.Rows() || item.iSubItem < 0 || item.iSubItem >= kShownColumnCount) return;
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const Text& t = model.Cell(row, kShownColumns[item.iSubItem]);
        const size_t n = std::min<size_t>(t.size(), static_cast<size_t>(item.cchTextMax - 1));
        std::copy_n(reinterpret_cast<const wchar_t*>(t.data()), n, item.pszText);
        item.pszText[n] = L'\0';
    }
    if (item.mask & LVIF_STATE) {
        item.state = INDEXTOSTATEIMAGEMASK(model.CheckState(row, kCheckColumn) == kTicked ? 2 : 1);
        item.stateMask = LVIS_STATEIMAGEMASK;
    }
}

void MainWindow::OnGridClick(const NMITEMACTIVATE& click) {
    const LVHITTESTINFO hit = ListView(ControlAt(myGrid)).HitTest(click.ptAction);
    const int row = hit.iItem + 1;
    if (row < 1 || row >= services_.grid.Rows()) return;
    // The box is the grid's own check-box editing; the rest of a row is the
    // click rule's.
    if (hit.flags & LVHT_ONITEMSTATEICON) {
        grid_.ToggleByCheckBox(row);
        return;
    }
    if (hit.iSubItem < 0 || hit.iSubItem >= kShownColumnCount) return;
    services_.grid.SetCurrent(row, kShownColumns[hit.iSubItem]);
    grid_.OnClick();
}

void MainWindow::OnGridKeyDown(const NMLVKEYDOWN& key) {
    if (key.wVKey != VK_SPACE) return;
    const int focused = ListView(ControlAt(myGrid)).FocusedItem();
    if (focused >= 0 && focused + 1 < services_.grid.Rows()) grid_.ToggleByCheckBox(focused + 1);
}

LRESULT MainWindow::OnNotify(const NMHDR& hdr) {
    if (hdr.hwndFrom != ControlAt(myGrid)) return 0;
    NMHDR* h = const_cast<NMHDR*>(&hdr);
    switch (hdr.code) {
    case LVN_GETDISPINFOW: OnGetDispInfo(*reinterpret_cast<NMLVDISPINFOW*>(h)); break;
    case NM_CLICK: OnGridClick(*reinterpret_cast<const NMITEMACTIVATE*>(h)); break;
    case LVN_KEYDOWN: OnGridKeyDown(*reinterpret_cast<const NMLVKEYDOWN*>(h)); break;
    case LVN_COLUMNCLICK: grid_.OnTwoArgumentNotification(); break;
    }
    return 0;
}

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SIZE: OnSize(); return 0;
    case WM_GETMINMAXINFO: OnMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lp)); return 0;
    case WM_COMMAND:
        // Buttons and menus alike send code 0 (BN_CLICKED).
        if (HIWORD(wp) == 0 && OnCommand(LOWORD(wp))) return 0;
        break;
    case WM_NOTIFY: return OnNotify(*reinterpret_cast<const NMHDR*>(lp));
    case WM_TIMER:
        if (wp == kProgressTimerId) {
            OnProgressTimer();
            return 0;
        }
        break;
    case WM_CLOSE:
        // Closing the window under a run would end it inside a subscriber.
        if (stopOffered_) {
            if (AskToStopFirst()) endAfterRun_ = EndAfterRun::Close;
            return 0;
        }
        break;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefaultHandling(msg, wp, lp);
}

}  // namespace fw::ui
