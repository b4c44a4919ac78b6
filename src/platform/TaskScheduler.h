#pragma once
// Windows Task Scheduler as Ferrowind uses it: the tasks of one task folder,
// each running one program with its arguments on a time trigger.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Text.h"

namespace fw {

inline constexpr char16_t kTaskFolder[] = u"\\Ferrowind";
inline constexpr char16_t kSystemAccount[] = u"SYSTEM";

enum class TaskRepeat { Once, Daily, Weekly };

// Days of the week as Task Scheduler counts them: Sunday is bit 0.
inline constexpr uint16_t kSunday = 1, kMonday = 2, kTuesday = 4, kWednesday = 8, kThursday = 16, kFriday = 32,
                          kSaturday = 64, kEveryDay = 127;

struct TaskTrigger {
    TaskRepeat repeat = TaskRepeat::Daily;
    Text start{};          // local time without zone, "2026-12-19T02:00:00": the first (or only) run
    uint16_t weekdays = 0;  // weekly only: kSunday...
};

// How the task logs on: the service account SYSTEM needs no password; a
// named account's password goes to Task Scheduler, which keeps it.
enum class TaskLogon { ServiceAccount, Password };

struct TaskDefinition {
    Text name{};  // within kTaskFolder
    Text description{};
    TaskTrigger trigger{};
    Text userId{kSystemAccount};
    TaskLogon logon = TaskLogon::ServiceAccount;
    bool highestRunLevel = true;
    bool ignoreNewInstance = true;  // no second run while one runs
    Text timeLimit{};               // ISO 8601 duration, "PT2H30M"
    Text program{};                 // the action: full path
    Text arguments{};               // quoted for the C runtime
    Text workingDirectory{};
};

enum class TaskState { Unknown, Disabled, Queued, Ready, Running };

// A registered task as Task Scheduler reports it.
struct TaskStatus {
    TaskDefinition definition{};     // read back from Task Scheduler
    TaskState state = TaskState::Unknown;
    bool enabled = true;
    std::optional<Text> nextRun{};   // local "YYYY-MM-DDThh:mm:ss"; none when it runs no more
    std::optional<Text> lastRun{};   // none before its first run
    int32_t lastResult = 0;          // the program's exit code, or Task Scheduler's own HRESULT
};

// Each member raises AppError (the failing call's HRESULT and its text).
class ITaskScheduler {
public:
    virtual ~ITaskScheduler() = default;
    // Creates or replaces the task; the password is handed on and kept by
    // nobody here (empty for the service account).
    virtual void Register(const TaskDefinition& task, const Text& password) = 0;
    // The folder's tasks by name; none when the folder does not exist yet.
    virtual std::vector<TaskStatus> List() = 0;
    virtual void RunNow(const Text& name) = 0;
    virtual void SetEnabled(const Text& name, bool enabled) = 0;
    virtual void Delete(const Text& name) = 0;
};

}  // namespace fw
