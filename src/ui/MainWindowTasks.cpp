// The main window's Tasks menu (the command line for what it would do, the
// layout reset) and what it remembers between sessions: its place, the
// grid's columns and sort, and its source frame.
#include <windows.h>
#include <shlobj.h>

#include "platform/AppError.h"
#include "platform/SaveWholeFile.h"
#include "program/WindowMemory.h"
#include "selection/SavedList.h"
#include "ui/CommandLineWindow.h"
#include "ui/Controls.h"
#include "ui/SourceOptions.h"
#include "ui/MainWindow.h"
#include "ui/ScheduleWindow.h"
#include "ui/UnattendedSelection.h"
#include "ui/layout/WindowPlacement.h"
#include "win32/WideText.h"

namespace fw::ui {
namespace {

using namespace fw::mainwin;

PixelRect FromRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Gives the effective DPI of one monitor, or the fallback when the function is absent, fails or
// reports 0. It is looked up at run time because older Windows lacks it, and a direct import would
// keep the program from starting there.
int MonitorDpi(HMONITOR monitor, int fallback) {
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    // Looked up once, on the first call. The library is not freed, so the pointer stays valid.
    static const auto getDpiForMonitor = [] {
        const HMODULE shcore = LoadLibraryW(L"shcore.dll");
        return shcore ? reinterpret_cast<GetDpiForMonitorFn>(
                            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    UINT x = 0, y = 0;
    if (getDpiForMonitor && SUCCEEDED(getDpiForMonitor(monitor, 0 /* MDT_EFFECTIVE_DPI */, &x, &y)) && y > 0)
        return static_cast<int>(y);
    return fallback;
}

struct Screens {
    std::vector<Monitor> monitors;
    // An index into monitors; it stays 0 if no monitor is reported as primary.
    size_t primary = 0;
    int fallbackDpi = 96;
};

// Called once for each monitor, with the Screens being filled in data. It returns TRUE even for a
// monitor that can't be read, because FALSE would end the enumeration and lose the rest.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto& screens = *reinterpret_cast<Screens*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    // Taken before the push, so it is the index this monitor is about to get: 2 when two are
    // already in the list.
    if (info.dwFlags & MONITORINFOF_PRIMARY) screens.primary = screens.monitors.size();
    screens.monitors.push_back({FromRect(info.rcMonitor), FromRect(info.rcWork), MonitorDpi(monitor, screens.fallbackDpi)});
    return TRUE;
}

Screens ScreensNow(int fallbackDpi) {
    Screens screens;
    // Set before the enumeration, as AddMonitor reads it for each monitor.
    screens.fallbackDpi = fallbackDpi;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&screens));
    return screens;
}

// FerrowindCmd.exe beside this program, as the package installs them.
Text ConsoleProgramPath() {
    wchar_t path[MAX_PATH * 4] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    Text self = FromWide(path, n);
    const size_t slash = self.find_last_of(u"\\/");
    // Keeps the folder with its separator: in C:\Tools\Ferrowind.exe the last one is at 8, so nine
    // characters remain. Without a separator the bare file name is returned.
    return (slash == Text::npos ? Text() : self.substr(0, slash + 1)) + u"FerrowindCmd.exe";
}

Text DefaultResultFile() {
    wchar_t folder[MAX_PATH] = {};
    // If the Documents folder can't be found, a relative name is returned, which depends on the
    // current directory.
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder))) return u"result.csv";
    return FromWide(folder) + u"\\Ferrowind result.csv";
}

// Compares just the fields that the chosen source uses. Two inputs with source All are the same
// even if different extension ranges are left in the boxes.
bool SameSource(const SelectionInput& a, const SelectionInput& b) {
    if (a.source != b.source) return false;
    switch (a.source) {
        case SelectionSource::All: return true;
        case SelectionSource::ExtensionRange: return a.rangeLow == b.rangeLow && a.rangeHigh == b.rangeHigh;
        case SelectionSource::DistributionList: return a.distributionList == b.distributionList;
        case SelectionSource::ClassOfService: return a.classOfService == b.classOfService;
        case SelectionSource::Switch: return a.switchEntry == b.switchEntry;
        case SelectionSource::CsvFile: return a.csvPath == b.csvPath;
    }
    return false;
}

}  // namespace

// Tells whether the ticked rows may be something other than what the source frame selects now. An
// empty grid has no ticks to differ.
bool MainWindow::TicksDiffer() {
    const GridCounts counts = Shown().Counts();
    if (counts.rows == 0) return false;
    // Tested before the add count: loading a run sets addsSinceClear_ to 1 but leaves lastAdd_
    // alone, so the test below could take the frame for a match.
    if (loadedRun_) return true;  // a run's rows, which no source selects
    // The ticks agree only after exactly one add, with the frame unchanged since and each row
    // ticked; 199 ticked of 200 rows already differ.
    return addsSinceClear_ != 1 || !SameSource(lastAdd_, ReadSelection()) || counts.ticked != counts.rows;
}

// Returns the path once the file is written. Cancelling and failing both give nullopt, but a
// failure has been told in a box by then, so the caller needs no message of its own.
std::optional<Text> MainWindow::SaveTickedRows() {
    try {
        const std::optional<Text> path = services_.fileDialog.ShowSave(FileOpenRequest{
            .initialFolder = Text(),
            .title = S(IDS_SAVE_LIST_TITLE),
            .fileName = Text(),
            .filter = u"CSV Files | *.csv | All Files | *.*",
            .filterIndex = 1,
            .flags = kOfnHideReadOnly | kOfnOverwritePrompt | kOfnPathMustExist,
            .defaultExtension = u"csv",
        });
        if (!path) return std::nullopt;
        SaveWholeFile(services_.files, *path, SavedListCsv(Grid(), services_.codePage, services_.strings,
                                                           /*tickedOnly=*/true));
        return path;
    } catch (const std::exception& e) {
        services_.boxes.Show(S(IDS_SAVE_LIST_FAILED) + AsAppError(e).Description(), kProgramTitle, MsgButtons::Ok);
        return std::nullopt;
    }
}

// Gathers the state when a window opens; later changes to the frame or ticks don't reach the
// copied values. The lists pointer and the save callback still refer to this window, so the result
// must not outlive it.
UnattendedSelection MainWindow::UnattendedNow() {
    const GridCounts counts = Shown().Counts();
    return {.input = ReadSelection(),
            .lists = &services_.lists,
            .lampsOff = ForceLampOffTicked(),
            .ticked = counts.ticked,
            .rows = counts.rows,
            .ticksDiffer = TicksDiffer(),
            .saveTickedRows = [this] { return SaveTickedRows(); },
            .programPath = ConsoleProgramPath(),
            .outPath = DefaultResultFile(),
            .secondsPerSubscriber = services_.settings ? TaskSecondsPerSubscriber(*services_.settings)
                                                       : kDefaultTaskSecondsPerSubscriber};
}

void MainWindow::ShowCommandLine() {
    CommandLineWindow window(instance_, {.strings = services_.strings,
                                         .boxes = services_.boxes,
                                         .languageId = services_.languageId});
    if (!window.Create(Hwnd(), UnattendedNow())) return;
    window.ShowModal();
}

void MainWindow::ShowSchedule() {
    if (!services_.scheduler) return;
    ScheduleWindow window(instance_, {.strings = services_.strings,
                                      .boxes = services_.boxes,
                                      .scheduler = *services_.scheduler,
                                      .languageId = services_.languageId});
    if (!window.Create(Hwnd(), UnattendedNow())) return;
    window.ShowModal();
}

// Puts back the source frame, sort, place and columns, and returns the command for ShowWindow. The
// combo boxes must be filled already, because their entries are selected by index.
int MainWindow::RestoreWindow() {
    if (!services_.settings) return SW_SHOWDEFAULT;
    const SelectionInput in = RememberedInput(ReadRememberedSource(*services_.settings), services_.lists);
    for (const auto& [option, source] : kSourceOptions)
        if (source == in.source) CheckOption(option);
    SetControlText(txtSubscriberExtensionRangeLow, in.rangeLow);
    SetControlText(txtSubscriberExtensionRangeHigh, in.rangeHigh);
    ComboBox(ControlAt(comSubscribersDL)).Select(in.distributionList);
    ComboBox(ControlAt(comSubscribersCOS)).Select(in.classOfService);
    ComboBox(ControlAt(comSubscriberSwitch)).Select(in.switchEntry);
    SetControlText(txtCSVPath, in.csvPath);

    const GridSort sort = RememberedSort(*services_.settings);
    Grid().SetSort(sort.col, sort.descending);

    const std::optional<Text> text = services_.settings->ReadText(setting::kWindowPlacement);
    // Text that is absent or can't be read as a place both give nullopt, which leaves the window
    // at its default position.
    const std::optional<WindowPlace> saved = text ? ReadWindowPlace(*text) : std::nullopt;
    // The columns at the DPI of the screen the window opens on.
    const ColumnLayout columns = RememberedColumns(*services_.settings);
    if (!saved) {
        listView_.ShowColumns(columns, columnsDpi_);
        return SW_SHOWDEFAULT;
    }
    RECT now{};
    GetWindowRect(Hwnd(), &now);
    const Screens screens = ScreensNow(Dpi());
    // The current size is passed as it would be at 96 DPI: 1200 pixels at 144 DPI become 800.
    const WindowPlace place = PlaceWindow(saved, screens.monitors, screens.primary,
                                          MulDiv(now.right - now.left, 96, Dpi()),
                                          MulDiv(now.bottom - now.top, 96, Dpi()));
    // Onto its screen first, so that a change of DPI is over before the
    // size for that DPI is set.
    SetWindowPos(Hwnd(), nullptr, place.rect.left, place.rect.top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    SetWindowPos(Hwnd(), nullptr, place.rect.left, place.rect.top, place.rect.Width(), place.rect.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // columnsDpi_ is read after the moves, since a move to another screen can run OnDpiChanged,
    // which updates it.
    listView_.ShowColumns(columns, columnsDpi_);
    return place.maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
}

void MainWindow::RememberWindow() {
    // WM_DESTROY can also come for a window whose controls were not made; saving then would
    // replace the remembered values with empty ones.
    if (!services_.settings || !ControlAt(gridSubscribers)) return;
    RememberSource(*services_.settings, SourceToRemember(ReadSelection(), services_.lists));
    RememberGrid(*services_.settings, listView_.Columns(columnsDpi_),
                 {.col = Shown().SortColumn(), .descending = Shown().Descending()});
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    // The source and the grid are stored by now, so a failure here loses the place alone.
    if (!GetWindowPlacement(Hwnd(), &wp)) return;
    // The normal place is in work-area coordinates of its screen.
    RECT normal = wp.rcNormalPosition;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // Turns work-area coordinates into screen coordinates: with a taskbar 40 pixels high at the
    // top, a stored top of 100 becomes 140.
    if (GetMonitorInfoW(MonitorFromRect(&normal, MONITOR_DEFAULTTONEAREST), &info))
        OffsetRect(&normal, info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top);
    // A minimized window that would come back maximized counts as maximized; one that would come
    // back normal is remembered at its normal place.
    const bool maximized = wp.showCmd == SW_SHOWMAXIMIZED || (wp.flags & WPF_RESTORETOMAXIMIZED);
    services_.settings->WriteText(setting::kWindowPlacement,
                                  WindowPlaceText({FromRect(normal), Dpi(), maximized}));
}

void MainWindow::ResetWindowLayout() {
    // Clears what is stored; the layout set below is stored in its turn when the window is
    // destroyed.
    if (services_.settings) ForgetLayout(*services_.settings);
    Grid().SetSort(kAddOrder, false);
    listView_.ShowColumns(DesignedColumnLayout(), columnsDpi_);
    // Leaves the maximized or minimized state first, so that the design size is given to a normal
    // window.
    ShowWindow(Hwnd(), SW_SHOWNORMAL);
    SizeClientTo(kDesignClientWidth, kDesignClientHeight);
    RECT now{};
    // Measured after the resize, because the centring below needs the new outer size.
    GetWindowRect(Hwnd(), &now);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(MonitorFromWindow(Hwnd(), MONITOR_DEFAULTTONEAREST), &info)) return;
    const int width = now.right - now.left, height = now.bottom - now.top;
    // Half of the space left over goes on each side: a window 1200 wide in a work area of 1920
    // starts 360 from its left edge.
    SetWindowPos(Hwnd(), nullptr, info.rcWork.left + (info.rcWork.right - info.rcWork.left - width) / 2,
                 info.rcWork.top + (info.rcWork.bottom - info.rcWork.top - height) / 2, 0, 0,
                 SWP_NOZORDER | SWP_NOSIZE);
}

}  // namespace fw::ui
