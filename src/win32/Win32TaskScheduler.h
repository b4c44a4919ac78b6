#pragma once
// ITaskScheduler over Task Scheduler 2.0 (ITaskService) on this computer:
// the tasks of the folder \Ferrowind, registered from their XML. Call on a
// thread that has entered COM.
#include "platform/TaskScheduler.h"

namespace fw {

class Win32TaskScheduler : public ITaskScheduler {
public:
    void Register(const TaskDefinition& task, const Text& password) override;
    std::vector<TaskStatus> List() override;
    void RunNow(const Text& name) override;
    void SetEnabled(const Text& name, bool enabled) override;
    void Delete(const Text& name) override;
};

}  // namespace fw
