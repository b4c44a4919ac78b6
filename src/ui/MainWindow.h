#pragma once
// frmMain: made from its layout tables, it shows the selection lists and the
// grid model, applies the resize rules and hands each command to the
// portable code: the handlers read controls, call the operation, and the
// operation writes back through IGridView and ISelectionView.
#include <windows.h>
#include <commctrl.h>

#include <functional>

#include "app/Startup.h"
#include "core/RunLog.h"
#include "operations/BulkRun.h"
#include "platform/CodePage.h"
#include "platform/FileOpenDialog.h"
#include "platform/Files.h"
#include "selection/AddCommand.h"
#include "selection/SubscriberGrid.h"
#include "ui/BusyState.h"
#include "ui/Controls.h"
#include "ui/WindowBase.h"
#include "ui/layout/MainWindowLayout.h"

namespace fw::ui {

class MainWindow : public WindowBase,
                   public IStartupHost,
                   public IGridView,
                   public ISelectionView,
                   public IRunView {
public:
    struct Services {
        StringTable& strings;
        IMessageBoxes& boxes;
        IFiles& files;
        ICodePage& codePage;
        IFileOpenDialog& fileDialog;
        SelectionLists& lists;
        GridModel& grid;
        RunLog& runLog;
        IClock& clock;
        IProcessControl& process;
        // The session and the home server's identifier, held by start-up.
        std::function<const StartupValues&()> startupValues;
        std::function<void()> initializeLanguages;  // language discovery
        std::function<void()> launchUpdateScript;   // start-up hook
        std::function<void()> exit;                 // cmdExit: ShutDown
        // Commands whose windows and runs live elsewhere; empty: nothing happens.
        std::function<void()> showHelp = {};
        std::function<void()> showAbout = {};
        std::function<void()> checkForUpdatedVersion = {};
        // languageId, for the fonts; empty: the default character set and UI face.
        std::function<int32_t()> languageId = {};
    };

    MainWindow(HINSTANCE instance, Services services);
    ~MainWindow() override;

    // Creates the window hidden, at the system's default position.
    bool Create();

    HWND ControlHwnd(mainwin::Id id) const { return ControlAt(id); }
    SubscriberGrid& Grid() { return grid_; }
    bool IsBusy() const { return busy_.IsBusy(); }

    // IStartupHost
    void InitializeLanguages() override;
    void frmMain_Auto_Init() override;
    void ShowMainWindow() override;
    void LaunchUpdateScript() override;

    // IGridView
    void Repaint() override;
    void SetRedraw(bool on) override;
    void RepaintRow(int row) override;
    void SetUsersInGrid(const Text& text) override;
    void EnableLogOut(bool on) override;
    void EnableResync(bool on) override;
    void EnableSelectFailed(bool on) override;

    // ISelectionView
    SelectionInput ReadSelection() override;
    void SetHourglass(bool on) override;
    void ResetToAllSubscribers() override;

    // IRunView
    bool ForceLampOffTicked() override;
    void SetProgressMin(int value) override;
    void SetProgressValue(int value) override;
    void SetProgressMax(int value) override;
    int ProgressValue() override;
    void RepaintProgress() override;
    void OfferStop(bool on) override;
    bool StopRequested() override;

private:
    struct Command;
    static const Command kCommands[];

    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnDpiChanged() override;
    void SetUpGrid();
    void OnSize();
    void OnMinMaxInfo(MINMAXINFO& info) const;
    bool OnCommand(int id);
    LRESULT OnNotify(const NMHDR& hdr);
    void OnGetDispInfo(NMLVDISPINFOW& info) const;
    void OnGridClick(const NMITEMACTIVATE& click);
    void OnGridKeyDown(const NMLVKEYDOWN& key);
    RunServices RunServicesFor(const StartupValues& values);
    ui::ProgressBar Bar() const { return ui::ProgressBar(ControlAt(mainwin::ProgressBar)); }
    void ShowLists();
    void ShowColumnTitles();
    Text S(int id) const;

    // Commands, by the command table.
    void AddSubscribersToGrid();
    void ClearGrid();
    void SelectAll();
    void UnselectAll();
    void SelectFailed();
    void StopRun();
    void SaveGridList();
    void ShowCsvDetails();
    void ShowCsvReport(std::optional<CsvReport> report);
    void BrowseForCsvFile();
    void Exit();
    void LogOut();
    void Resync();
    // After a run: the exit or close asked for while it ran.
    void EndIfAskedDuringRun();
    // Exit or close while a run goes on: true when the user agreed to stop
    // first (the end then follows the run).
    bool AskToStopFirst();
    void PlaceProgressBar();
    void ShowHelp();
    void ShowAbout();
    void CheckForUpdatedVersion();

    Services services_;
    SubscriberGrid grid_;
    BusyState busy_;
    mainwin::Placement places_ = mainwin::DesignPlacement();
    bool inResize_ = false;
    // The bar's range and value as the runs set them; `shown` is the value
    // the control itself holds, told only when its fill would move, at most
    // once a display frame (a timer tells it a value held back).
    struct {
        int min = 0;
        int max = 100;
        int value = 0;
        int shown = 0;
        ULONGLONG toldAt = 0;
        bool timerSet = false;
        bool toldSinceRepaint = false;
    } progress_;
    void SetProgressRange();
    void TellProgressBar();
    void OnProgressTimer();
    // The Stop command while a run's rows are processed.
    bool stopOffered_ = false;
    bool stopRequested_ = false;
    enum class EndAfterRun { None, Exit, Close } endAfterRun_ = EndAfterRun::None;
    // What the last CSV add read, behind the status line and Details.
    std::optional<CsvReport> csvReport_;
};

}  // namespace fw::ui
