// Task Scheduler 2.0 against the fake: a task registered in \Ferrowind is
// listed, reads back with its action, principal and limits, is replaced,
// disabled, enabled and deleted. Wine 8 keeps less: its reader of a task's
// XML is a stub for the action, the trigger and the principal's account
// and run level, its collection of tasks counts nothing (the adapter then
// reads the folder's files), and it takes a task's disabling without
// keeping it. Under Wine those parts are checked to be what Wine
// gives, so the day Wine keeps them the test says so.
#include "win32/Win32TaskScheduler.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>

#include "fakes/FakeTaskScheduler.h"

namespace fw {
namespace {

TaskDefinition Nightly(const Text& name) {
    TaskDefinition task;
    task.name = name;
    task.description = u"FerrowindCmd logout --cos \"Gold & Silver\"";
    task.trigger = {TaskRepeat::Daily, u"2026-12-19T02:05:00"};
    task.timeLimit = u"PT55M";
    task.program = u"C:\\Program Files\\Ferrowind\\FerrowindCmd.exe";
    task.arguments = u"logout --cos \"Gold & Silver <Plan>\" --out C:\\r.csv";
    task.workingDirectory = u"C:\\Program Files\\Ferrowind";
    return task;
}

bool UnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

const TaskStatus* Named(const std::vector<TaskStatus>& tasks, const Text& name) {
    for (const TaskStatus& t : tasks)
        if (t.definition.name == name) return &t;
    return nullptr;
}

class TaskSchedulerTest : public ::testing::TestWithParam<bool> {
protected:
    TaskSchedulerTest() {
        if (GetParam())
            scheduler_ = std::make_unique<Win32TaskScheduler>();
        else
            scheduler_ = std::make_unique<FakeTaskScheduler>();
    }
    ~TaskSchedulerTest() override {
        try {
            scheduler_->Delete(kName);
        } catch (const AppError&) {
        }
    }
    static constexpr char16_t kName[] = u"Ferrowind test nightly";
    std::unique_ptr<ITaskScheduler> scheduler_;
};

TEST_P(TaskSchedulerTest, RegisterReadBackListEnableAndDelete) {
    scheduler_->Register(Nightly(kName), u"");
    std::vector<TaskStatus> tasks = scheduler_->List();
    const TaskStatus* task = Named(tasks, kName);
    ASSERT_NE(task, nullptr);
    const TaskDefinition& d = task->definition;
    const bool wine = GetParam() && UnderWine();
    EXPECT_EQ(d.description, Nightly(kName).description);
    EXPECT_TRUE(d.ignoreNewInstance);
    EXPECT_EQ(d.timeLimit, u"PT55M");
    EXPECT_TRUE(task->enabled);
    EXPECT_FALSE(task->lastRun.has_value());
    if (wine) {
        EXPECT_EQ(d.program, u"");
        EXPECT_EQ(d.userId, u"");
    } else {
        EXPECT_EQ(d.program, Nightly(kName).program);
        EXPECT_EQ(d.arguments, Nightly(kName).arguments);
        EXPECT_EQ(d.workingDirectory, Nightly(kName).workingDirectory);
        EXPECT_TRUE(EqualsNoCase(d.userId, u"SYSTEM") || d.userId == u"S-1-5-18") << ToUtf8(d.userId);
        EXPECT_EQ(d.logon, TaskLogon::ServiceAccount);
        EXPECT_TRUE(d.highestRunLevel);
        EXPECT_EQ(d.trigger.repeat, TaskRepeat::Daily);
        EXPECT_EQ(d.trigger.start, u"2026-12-19T02:05:00");
    }

    // Registering again replaces the task, and the folder holds it once.
    TaskDefinition changed = Nightly(kName);
    changed.description = u"FerrowindCmd resync --all";
    scheduler_->Register(changed, u"");
    tasks = scheduler_->List();
    ASSERT_NE(Named(tasks, kName), nullptr);
    EXPECT_EQ(Named(tasks, kName)->definition.description, u"FerrowindCmd resync --all");
    EXPECT_EQ(std::count_if(tasks.begin(), tasks.end(), [](const TaskStatus& t) { return t.definition.name == kName; }),
              1);

    scheduler_->SetEnabled(kName, false);
    EXPECT_EQ(Named(scheduler_->List(), kName)->enabled, wine);  // Wine takes it and keeps nothing
    scheduler_->SetEnabled(kName, true);
    EXPECT_TRUE(Named(scheduler_->List(), kName)->enabled);

    scheduler_->Delete(kName);
    EXPECT_EQ(Named(scheduler_->List(), kName), nullptr);
}

TEST_P(TaskSchedulerTest, ATaskThatIsNotThereIsAnError) {
    EXPECT_THROW(scheduler_->Delete(u"Ferrowind test missing"), AppError);
    EXPECT_THROW(scheduler_->SetEnabled(u"Ferrowind test missing", false), AppError);
    EXPECT_THROW(scheduler_->RunNow(u"Ferrowind test missing"), AppError);
}

INSTANTIATE_TEST_SUITE_P(AdapterAndFake, TaskSchedulerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Win32" : "Fake"; });

}  // namespace
}  // namespace fw
