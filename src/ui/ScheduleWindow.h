#pragma once
// "Schedule...": makes a Task Scheduler task in \Ferrowind from the run the
// window would do (as "Command line..." writes it), on a trigger, as SYSTEM
// or a named account whose password goes to Task Scheduler alone; lists
// Ferrowind's tasks with their trigger, next run, last run and last result,
// and runs one now, disables or enables it, or deletes it. Modal over the
// main window.
#include <windows.h>

#include <vector>

#include "platform/TaskScheduler.h"
#include "ui/UnattendedSelection.h"
#include "ui/WindowBase.h"
#include "ui/layout/CommandLineWindowLayout.h"
#include "ui/layout/ScheduleWindowLayout.h"

namespace fw::ui {

class ScheduleWindow : public WindowBase {
public:
    struct Services {
        StringTable& strings;
        IMessageBoxes& boxes;
        ITaskScheduler& scheduler;
        std::function<int32_t()> languageId = {};
    };

    static constexpr wchar_t kClassName[] = L"FerrowindSchedule";
    static constexpr int kFirstControlId = 5000;

    ScheduleWindow(HINSTANCE instance, Services services);
    ~ScheduleWindow() override;

    bool Create(HWND owner, UnattendedSelection selection);
    void ShowModal();

    // The tasks as listed now.
    const std::vector<TaskStatus>& Tasks() const { return tasks_; }

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnDpiChanged() override;
    void ApplyLanguage() override;
    void Compose();
    void Refresh();
    void CreateTask();
    // The chosen task's name, or none.
    std::optional<Text> ChosenTask() const;
    void OnTask(void (ITaskScheduler::*action)(const Text&));
    void SetEnabled(bool enabled);
    void DeleteTask();
    bool Try(const std::function<void()>& call);
    Text CellText(int row, int column) const;
    void Close();

    Services services_;
    UnattendedSelection selection_;
    std::vector<Text> arguments_;  // empty: the selection has no command
    std::vector<TaskStatus> tasks_;
    HWND owner_ = nullptr;
};

}  // namespace fw::ui
