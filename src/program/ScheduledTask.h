#pragma once
// The task the "Schedule…" window registers, as data made from its choices:
// the trigger, who runs it, its limits and its action. Checked here, before
// Task Scheduler sees it.
#include <cstddef>
#include <optional>
#include <variant>

#include "localize/StringTable.h"
#include "platform/TaskScheduler.h"

namespace fw {

// What the administrator chose in the window.
struct TaskChoice {
    Text name{};
    TaskRepeat repeat = TaskRepeat::Daily;
    int year = 0, month = 0, day = 0;  // the first (or only) run's date
    int hour = 0, minute = 0;
    uint16_t weekdays = 0;  // weekly only
    Text account{};         // empty or SYSTEM: the service account
};

// The console run the task starts, and what sizes its time limit.
struct TaskCommand {
    Text program{};           // FerrowindCmd.exe's full path
    Text arguments{};         // ProcessArguments of the unattended arguments
    size_t subscribers = 0;   // in the selection now
    int secondsPerSubscriber = 2;  // the setting TaskSecondsPerSubscriber
};

enum class TaskRefusal {
    NoName,          // empty or blanks only
    NameNotAllowed,  // holds \ / : * ? " < > | or a control character, or is . or ..
    DateNotValid,
    TimeNotValid,
    NoWeekday,       // weekly, on no day
};

// Task Scheduler's time limit for a run over so many subscribers: a quarter
// of an hour and the setting's seconds for each, in whole minutes, at most
// three days (its own default limit).
Text TimeLimitFor(size_t subscribers, int secondsPerSubscriber);

std::variant<TaskDefinition, TaskRefusal> TaskDefinitionFor(const TaskChoice& choice, const TaskCommand& command);

// "YYYY-MM-DD" and "HH:MM" (or "H:MM") as the window's boxes take them:
// digits in their places, the calendar checked by TaskDefinitionFor.
struct TaskDate {
    int year = 0, month = 0, day = 0;
};
struct TaskTime {
    int hour = 0, minute = 0;
};
std::optional<TaskDate> ReadTaskDate(TextView text);
std::optional<TaskTime> ReadTaskTime(TextView text);

// The day of the week of a date, as a weekday bit (kSunday...); 0 for no
// valid date. A weekly task made in the window runs on its first day's weekday.
uint16_t WeekdayOf(int year, int month, int day);

// A task's last result in the words of FerrowindCmd's exit codes, or Task
// Scheduler's own state: the string id, and for any other code its number.
struct LastResultWords {
    int32_t stringId;
    int32_t code;  // for IDS_TASK_RESULT_OTHER's %1
};
LastResultWords LastResultOf(const TaskStatus& task);
Text LastResultText(const TaskStatus& task, StringTable& strings);

// A trigger as the task list shows it: "Daily at 02:05 from 2026-12-19".
Text TriggerText(const TaskTrigger& trigger, StringTable& strings);

}  // namespace fw
