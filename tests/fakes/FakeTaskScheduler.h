#pragma once
// Task Scheduler's folder in memory: tasks by name (without regard to case,
// as Task Scheduler names them), the runs asked for, and the last password
// handed on. Set `fail` to make the next call raise.
#include <optional>
#include <vector>

#include "platform/AppError.h"
#include "platform/TaskScheduler.h"

namespace fw {

class FakeTaskScheduler : public ITaskScheduler {
public:
    std::vector<TaskStatus> tasks;
    std::vector<Text> runs;
    Text lastPassword;
    std::optional<AppError> fail;

    void Register(const TaskDefinition& task, const Text& password) override {
        Check();
        lastPassword = password;
        TaskStatus status{.definition = task, .state = TaskState::Ready, .nextRun = task.trigger.start};
        if (TaskStatus* old = Find(task.name))
            *old = status;
        else
            tasks.push_back(status);
    }
    std::vector<TaskStatus> List() override {
        Check();
        return tasks;
    }
    void RunNow(const Text& name) override {
        Named(name);
        runs.push_back(name);
    }
    void SetEnabled(const Text& name, bool enabled) override {
        TaskStatus& task = Named(name);
        task.enabled = enabled;
        task.state = enabled ? TaskState::Ready : TaskState::Disabled;
    }
    void Delete(const Text& name) override {
        Named(name);
        std::erase_if(tasks, [&](const TaskStatus& t) { return EqualsNoCase(t.definition.name, name); });
    }

private:
    static constexpr int32_t kNotFound = static_cast<int32_t>(0x80070002);

    void Check() {
        if (fail) {
            AppError error = *fail;
            fail.reset();
            throw error;
        }
    }
    TaskStatus* Find(const Text& name) {
        for (TaskStatus& t : tasks)
            if (EqualsNoCase(t.definition.name, name)) return &t;
        return nullptr;
    }
    TaskStatus& Named(const Text& name) {
        Check();
        if (TaskStatus* t = Find(name)) return *t;
        throw AppError(kNotFound, u"The system cannot find the file specified.");
    }
};

}  // namespace fw
