// A task definition as Task Scheduler's XML: each trigger kind, who runs it,
// its limits, its action with the texts escaped.
#include "platform/TaskXml.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

// A plain substring search, so each expected fragment fixes the element order and the absence of
// white space between elements.
bool Has(const Text& xml, TextView part) { return xml.find(part) != Text::npos; }

TEST(TaskXml, SystemNightlyWithItsLimits) {
    TaskDefinition task;
    task.description = u"FerrowindCmd logout --cos \"R&D <East>\"";
    task.trigger = {TaskRepeat::Daily, u"2026-12-19T02:05:00"};
    task.timeLimit = u"PT55M";
    task.program = u"C:\\Program Files\\Ferrowind\\FerrowindCmd.exe";
    task.arguments = u"logout --cos \"R&D <East>\" --out 'x'";
    const Text xml = TaskXml(task);
    EXPECT_TRUE(Has(xml, u"<CalendarTrigger><StartBoundary>2026-12-19T02:05:00</StartBoundary><ScheduleByDay>"
                         u"<DaysInterval>1</DaysInterval></ScheduleByDay></CalendarTrigger>"));
    // No userId is set in this task, so the definition falls back to SYSTEM with the highest run
    // level, and no logon type is written.
    EXPECT_TRUE(Has(xml, u"<UserId>SYSTEM</UserId><RunLevel>HighestAvailable</RunLevel>"));
    EXPECT_FALSE(Has(xml, u"<LogonType>"));
    EXPECT_TRUE(Has(xml, u"<MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>"));
    EXPECT_TRUE(Has(xml, u"<ExecutionTimeLimit>PT55M</ExecutionTimeLimit>"));
    // The arguments hold all five characters that XML escapes. The ampersands of the escapes must
    // not be escaped a second time, as would happen if ampersands were replaced last.
    EXPECT_TRUE(Has(xml, u"<Arguments>logout --cos &quot;R&amp;D &lt;East&gt;&quot; --out &apos;x&apos;</Arguments>"));
    EXPECT_FALSE(Has(xml, u"<WorkingDirectory>"));
}

TEST(TaskXml, OnceWeeklyAndANamedAccount) {
    TaskDefinition task;
    // A single run is written as a TimeTrigger, while the daily one above is a CalendarTrigger.
    task.trigger = {TaskRepeat::Once, u"2026-12-24T23:00:00"};
    task.userId = u"CORP\\svc";
    task.logon = TaskLogon::Password;
    EXPECT_TRUE(Has(TaskXml(task), u"<TimeTrigger><StartBoundary>2026-12-24T23:00:00</StartBoundary></TimeTrigger>"));
    EXPECT_TRUE(Has(TaskXml(task), u"<UserId>CORP\\svc</UserId><LogonType>Password</LogonType>"));

    // The days come out with Sunday first, whatever order the flags are combined in, and
    // WeekdaysInTaskXml must turn them back into the same mask.
    task.trigger = {TaskRepeat::Weekly, u"2026-12-21T01:00:00", kMonday | kSaturday | kSunday};
    const Text xml = TaskXml(task);
    EXPECT_TRUE(Has(xml, u"<DaysOfWeek><Sunday /><Monday /><Saturday /></DaysOfWeek><WeeksInterval>1</WeeksInterval>"));
    EXPECT_EQ(WeekdaysInTaskXml(xml), kMonday | kSaturday | kSunday);
    // The reader also takes a day element without the space before its slash, which TaskXml itself
    // writes.
    EXPECT_EQ(WeekdaysInTaskXml(u"<DaysOfWeek><Friday/></DaysOfWeek>"), kFriday);
    // A day name counts only inside DaysOfWeek; elsewhere the mask stays 0.
    EXPECT_EQ(WeekdaysInTaskXml(u"<Task><Monday /></Task>"), 0);
}

}  // namespace
}  // namespace fw
