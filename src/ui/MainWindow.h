#pragma once
// The main window: made from its layout tables, it shows the selection lists
// and the grid, applies the resize rules and hands each command to the
// portable code: a handler reads the controls, calls the operation with what
// it read, and shows what the operation returns. The grid's ListView and the
// status area (bar, Stop, status line, taskbar button) are objects of their
// own; the add command and the runs report their progress to the status
// area, and the window tells what they came to (OutcomeBoxes).
#include <windows.h>

#include <functional>
#include <span>

#include "core/Pacer.h"
#include "core/RunLog.h"
#include "app/Startup.h"
#include "operations/BulkRun.h"
#include "operations/RunQuestion.h"
#include "platform/CodePage.h"
#include "platform/FileOpenDialog.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "platform/TaskScheduler.h"
#include "platform/ProcessControl.h"
#include "records/RunRecorder.h"
#include "selection/AddCommand.h"
#include "ui/BusyState.h"
#include "ui/StatusArea.h"
#include "ui/SubscriberListView.h"
#include "ui/UnattendedSelection.h"
#include "ui/WindowBase.h"
#include "ui/layout/MainWindowLayout.h"

namespace fw::ui {

class MainWindow : public WindowBase {
public:
    struct Services {
        StringTable& strings;
        IMessageBoxes& boxes;
        IFiles& files;
        ICodePage& codePage;
        IFileOpenDialog& fileDialog;
        SelectionLists& lists;
        SubscriberGrid& grid;  // the grid's owner, which the list view draws
        RunLog& runLog;
        Pacer& pacer;  // keeps the window alive during the add command
        IClock& clock;
        IProcessControl& process;
        // The session and the home server's identifier, held by start-up.
        std::function<const StartupValues&()> startupValues;
        std::function<void()> exit;  // the Exit button: ShutDown
        // Commands whose windows and runs live elsewhere; empty: nothing happens.
        std::function<void()> showHelp = {};
        std::function<void()> showAbout = {};
        std::function<void()> checkForUpdatedVersion = {};
        // The current language, for the fonts; empty: the default character
        // set and UI face.
        std::function<int32_t()> languageId = {};
        // What the window remembers for the user; none: it remembers nothing.
        ISettings* settings = nullptr;
        // Task Scheduler for "Schedule..."; none: the command does nothing.
        ITaskScheduler* scheduler = nullptr;
        // Where each run leaves its record; none: no records.
        const RecordPlace* records = nullptr;
        // Subscribers a run keeps in flight, read as each run begins; empty: one.
        std::function<int()> subscribersInFlight = {};
    };

    MainWindow(HINSTANCE instance, Services services);
    ~MainWindow() override;

    // Creates the window hidden, at the system's default position.
    bool Create();
    // Shows the window with the lists and grid as the models hold them and
    // puts the focus on the All Subscribers option.
    void Show();
    // The window's texts, the grid's headers and the CSV status line.
    void ApplyLanguage() override;

    SubscriberGrid& Grid() { return services_.grid; }
    const ShownRows& Shown() const { return services_.grid.Shown(); }
    // What the selection frame's controls hold.
    SelectionInput ReadSelection() const;
    AddCommandServices AddServices();  // what an add works with: the directory, the grid, the status area

    StatusArea& Status() { return status_; }

private:
    struct Command;
    static const Command kCommands[];
    enum class ActsOn;

    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnDpiChanged() override;
    void OnSize();
    bool OnCommand(int id);
    RunServices RunServicesFor(const StartupValues& values);
    void ShowLists();
    void ShowHeaders();

    // Commands, by the command table.
    void AddSubscribersToGrid();
    void ClearGrid();
    void SelectAll();
    void UnselectAll();
    void SelectFailed();
    void StopWork();
    // Esc: clears the filter box when it has the focus and holds text;
    // stops an add or a run otherwise.
    void OnEscape();
    // Ctrl+F: the cursor in the filter box, its text selected.
    void FocusFind();
    // Ctrl+C: the grid's shown rows when it has the focus, the focused
    // control's selected text otherwise.
    void Copy();
    // The filter box's text and the Show choice, to the grid.
    void ApplyFilter();
    void ShowShowEntries();
    // The rows the command being handled acts on, by its row of the command table.
    std::span<const int32_t> RowsToActOn();
    // Asks before a run on the ticked rows; true to go on.
    bool ConfirmRun(RunKind kind, const RunOptions& options);
    // The run with the options fixed at its question, the lamp box disabled
    // while it goes on, and what it came to told.
    void RunTicked(RunKind kind);
    bool ForceLampOffTicked() const;
    void SaveGridList();
    void ShowCsvDetails();
    void ShowCsvReport(std::optional<CsvReport> report);
    void BrowseForCsvFile();
    void Exit();
    void LogOut();
    void Resync();
    // A run with its record around it (MainWindowRecord.cpp).
    RunOutcome RunRecorded(RunKind kind, const RunOptions& options);
    // After an add or a run: the exit or close asked for while it ran.
    void EndIfAskedDuringRun();
    // Exit or close while an add or a run goes on: true when the user agreed
    // to stop first (the end then follows the work).
    bool AskToStopFirst();
    void PlaceProgressBar();
    void ShowHelp();
    void ShowAbout();
    void CheckForUpdatedVersion();
    // The Tasks menu and the remembered window (MainWindowTasks.cpp).
    void ShowCommandLine();
    void ShowSchedule();
    UnattendedSelection UnattendedNow();
    void ResetWindowLayout();
    int RestoreWindow();  // the remembered place, columns, sort and source; the show command
    void RememberWindow();
    bool TicksDiffer();
    std::optional<Text> SaveTickedRows();
    // "Past runs..." and a run's rows loaded back into the grid
    // (MainWindowPastRuns.cpp).
    void ShowPastRuns();

    Services services_;
    SubscriberListView listView_;
    StatusArea status_;
    BusyState busy_;
    const Command* command_ = nullptr;  // the command being handled
    int columnsDpi_ = 96;               // the DPI the grid's column widths are in
    mainwin::Placement places_ = mainwin::DesignPlacement();
    enum class EndAfterRun { None, Exit, Close } endAfterRun_ = EndAfterRun::None;
    // What the last CSV add read, behind the status line and Details.
    std::optional<CsvReport> csvReport_;
    // The adds since the grid was last empty, and the frame at the last one:
    // whether the grid holds what the frame's source selects.
    int addsSinceClear_ = 0;
    SelectionInput lastAdd_{};
    // The run whose rows the grid holds since "Load into grid" ("20261218-020000",
    // with " --not-done" for only those not done): the source of the next run's record.
    std::optional<Text> loadedRun_;
};

}  // namespace fw::ui
