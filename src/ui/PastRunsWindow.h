#pragma once
// "Past runs...": the runs that left a record, newest first, found and
// sorted as the grid's rows are; for the chosen run, its record opened in
// the program Windows associates with CSV files, its section of the run log
// in Notepad, or its rows (all, or only those not done) handed back for the
// grid. Modal over the main window. The rows of the list, their order, the
// rows to load and the log's section come from records/PastRuns; this window
// draws them and forwards its clicks.
#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/Collation.h"
#include "platform/ProcessControl.h"
#include "records/PastRuns.h"
#include "ui/WindowBase.h"
#include "ui/layout/PastRunsWindowLayout.h"

namespace fw::ui {

class PastRunsWindow : public WindowBase {
public:
    struct Services {
        StringTable& strings;
        IMessageBoxes& boxes;
        IFiles& files;
        IProcessControl& process;
        RunRecords& records;
        const ICollation& collation;
        std::function<int32_t()> languageId = {};
    };

    // A run's rows for the grid, chosen with "Load into grid".
    struct Load {
        ListedRun run;
        bool notDoneOnly = false;
        std::vector<RecordRow> rows;
    };

    static constexpr wchar_t kClassName[] = L"FerrowindPastRuns";
    static constexpr int kFirstControlId = 6000;

    PastRunsWindow(HINSTANCE instance, Services services);
    ~PastRunsWindow() override;

    // Makes the window hidden over `owner` with the runs listed now.
    bool Create(HWND owner);
    void ShowModal();

    // What "Load into grid" chose before the window closed; none otherwise.
    std::optional<Load>& Chosen() { return chosen_; }
    const PastRunsView* View() const { return view_.get(); }

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnDpiChanged() override;
    void ApplyLanguage() override;
    void Fill();
    void ShowCounts();
    const ListedRun* ChosenRun() const;
    void Choose(int line);
    void EnableCommands();
    void OpenRecord();
    void ShowInLog();
    void LoadIntoGrid();
    void Close();

    Services services_;
    std::unique_ptr<PastRunsView> view_;
    size_t unreadable_ = 0;
    std::optional<Load> chosen_;
    HWND owner_ = nullptr;
};

}  // namespace fw::ui
