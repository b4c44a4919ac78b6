// The task made from the "Schedule…" window's choices, as data: the trigger,
// who runs it, its limits and its action; and the choices it refuses.
#include "program/ScheduledTask.h"

#include <gtest/gtest.h>

#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakeResourceStrings.h"

namespace fw {
namespace {

// The estimate behind the time limit comes from this command: 1,200 subscribers at 2 seconds are
// 2,400 s, or 40 minutes, on top of a base of 15. The space in the folder and the quotes in the
// arguments are there because both texts must reach the task unchanged.
const TaskCommand kCommand{.program = u"C:\\Program Files\\Ferrowind\\FerrowindCmd.exe",
                           .arguments = u"logout --cos \"Gold Plan\" --out C:\\r.csv",
                           .subscribers = 1200,
                           .secondsPerSubscriber = 2};

// A choice that passes as it stands, so a test that changes one field knows which field caused the
// result. It names no account, which makes the task run as SYSTEM.
TaskChoice Nightly() {
    return {.name = u"Nightly logout", .repeat = TaskRepeat::Daily, .year = 2026, .month = 12, .day = 19, .hour = 2,
            .minute = 5};
}

TEST(ScheduledTask, NightlyAsSystemWithHighestPrivilegesAndOneInstance) {
    // std::get throws when the variant holds a refusal, so a choice refused by mistake fails the
    // test here and no expectation below reads a half-made task.
    const TaskDefinition task = std::get<TaskDefinition>(TaskDefinitionFor(Nightly(), kCommand));
    EXPECT_EQ(task.name, u"Nightly logout");
    EXPECT_EQ(task.trigger.repeat, TaskRepeat::Daily);
    // The hour 2 and the minute 5 are padded to two digits and the seconds are zero, giving the
    // fixed-width form that TriggerText later takes apart.
    EXPECT_EQ(task.trigger.start, u"2026-12-19T02:05:00");
    EXPECT_EQ(task.trigger.weekdays, 0);
    EXPECT_EQ(task.userId, u"SYSTEM");
    EXPECT_EQ(task.logon, TaskLogon::ServiceAccount);
    EXPECT_TRUE(task.highestRunLevel);
    EXPECT_TRUE(task.ignoreNewInstance);
    EXPECT_EQ(task.timeLimit, u"PT55M");  // 15 minutes and 1,200 × 2 s
    EXPECT_EQ(task.program, kCommand.program);
    EXPECT_EQ(task.arguments, kCommand.arguments);
    // The working directory is the program's path up to its last backslash, without that
    // backslash.
    EXPECT_EQ(task.workingDirectory, u"C:\\Program Files\\Ferrowind");
}

TEST(ScheduledTask, WhoRunsIt) {
    // An empty account, "system" in any letter case and the name with its authority all come to
    // the one spelling SYSTEM, which logs on as a service account. Another account loses the
    // spaces around it, keeps its own spelling, and logs on with a password.
    struct Case {
        const char16_t* account;
        const char16_t* userId;
        TaskLogon logon;
    } const cases[] = {
        {u"", u"SYSTEM", TaskLogon::ServiceAccount},
        {u"system", u"SYSTEM", TaskLogon::ServiceAccount},
        {u"NT AUTHORITY\\SYSTEM", u"SYSTEM", TaskLogon::ServiceAccount},
        {u"  CORP\\svc-mervane ", u"CORP\\svc-mervane", TaskLogon::Password},
        {u"svc@corp.example", u"svc@corp.example", TaskLogon::Password},
    };
    for (const Case& c : cases) {
        TaskChoice choice = Nightly();
        choice.account = c.account;
        const TaskDefinition task = std::get<TaskDefinition>(TaskDefinitionFor(choice, kCommand));
        EXPECT_EQ(task.userId, c.userId) << ToUtf8(c.account);
        EXPECT_EQ(task.logon, c.logon) << ToUtf8(c.account);
    }
}

TEST(ScheduledTask, OnceAndWeekly) {
    TaskChoice once = Nightly();
    once.repeat = TaskRepeat::Once;
    // A weekday left over from an earlier choice must not reach a task that runs once, so the
    // trigger's mask is expected to be 0 although Monday is set here.
    once.weekdays = kMonday;
    const TaskDefinition o = std::get<TaskDefinition>(TaskDefinitionFor(once, kCommand));
    EXPECT_EQ(o.trigger.repeat, TaskRepeat::Once);
    EXPECT_EQ(o.trigger.weekdays, 0);

    TaskChoice weekly = Nightly();
    weekly.repeat = TaskRepeat::Weekly;
    weekly.weekdays = kMonday | kFriday | 0x80;  // a bit beyond Saturday is dropped
    const TaskDefinition w = std::get<TaskDefinition>(TaskDefinitionFor(weekly, kCommand));
    EXPECT_EQ(w.trigger.weekdays, kMonday | kFriday);
}

TEST(ScheduledTask, TimeLimitGrowsWithTheSelection) {
    // The limit is 15 minutes plus count times seconds, rounded up to a whole minute and held at
    // 72 hours. One subscriber at 2 s already gives 16 minutes; 50,000 give 100,000 s, rounded up
    // to 1,667 minutes, and with the 15 that is 1,682, or 28 h 2 min. A negative time counts as
    // none. The SIZE_MAX row would overflow a plain 64-bit product and must still end at the cap.
    struct Case {
        size_t subscribers;
        int seconds;
        const char16_t* limit;
    } const cases[] = {
        {0, 2, u"PT15M"},          {1, 2, u"PT16M"},          {1200, 2, u"PT55M"}, {1350, 2, u"PT1H"},
        {50'000, 2, u"PT28H2M"},     {1'000'000, 2, u"PT72H"},  {100, -5, u"PT15M"},
        {SIZE_MAX, 2'000'000'000, u"PT72H"},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeLimitFor(c.subscribers, c.seconds), c.limit) << c.subscribers;
}

TEST(ScheduledTask, RefusedBeforeRegistering) {
    // Each change spoils one thing in a choice that is otherwise accepted, so the refusal can have
    // no other cause. The weekly case sets a single bit that stands for no day; once it is dropped
    // no weekday is left, which is refused just as an empty mask would be.
    struct Case {
        void (*change)(TaskChoice&);
        TaskRefusal refusal;
    } const cases[] = {
        {[](TaskChoice& c) { c.name = u"   "; }, TaskRefusal::NoName},
        {[](TaskChoice& c) { c.name = u"a\\b"; }, TaskRefusal::NameNotAllowed},
        {[](TaskChoice& c) { c.name = u"What?"; }, TaskRefusal::NameNotAllowed},
        {[](TaskChoice& c) { c.name = u".."; }, TaskRefusal::NameNotAllowed},
        {[](TaskChoice& c) { c.name = u"tab\there"; }, TaskRefusal::NameNotAllowed},
        {[](TaskChoice& c) { c.name = Text(201, u'x'); }, TaskRefusal::NameNotAllowed},
        {[](TaskChoice& c) { c.month = 2, c.day = 29, c.year = 2027; }, TaskRefusal::DateNotValid},
        {[](TaskChoice& c) { c.month = 13; }, TaskRefusal::DateNotValid},
        {[](TaskChoice& c) { c.day = 0; }, TaskRefusal::DateNotValid},
        {[](TaskChoice& c) { c.hour = 24; }, TaskRefusal::TimeNotValid},
        {[](TaskChoice& c) { c.minute = -1; }, TaskRefusal::TimeNotValid},
        {[](TaskChoice& c) { c.repeat = TaskRepeat::Weekly, c.weekdays = 0x80; }, TaskRefusal::NoWeekday},
    };
    for (const Case& c : cases) {
        TaskChoice choice = Nightly();
        c.change(choice);
        const auto made = TaskDefinitionFor(choice, kCommand);
        // This has to stop the test before the next line, since std::get on a variant that holds a
        // definition would throw.
        ASSERT_TRUE(std::holds_alternative<TaskRefusal>(made)) << ToUtf8(choice.name);
        EXPECT_EQ(std::get<TaskRefusal>(made), c.refusal) << ToUtf8(choice.name);
    }
    // The counterpart of the refused 29 February 2027: 2028 is a leap year, so the same day is
    // accepted.
    TaskChoice leap = Nightly();
    leap.year = 2028, leap.month = 2, leap.day = 29;
    EXPECT_TRUE(std::holds_alternative<TaskDefinition>(TaskDefinitionFor(leap, kCommand)));
}

TEST(ScheduledTask, DateAndTimeAsTyped) {
    // Spaces around the date are dropped. The three parts are packed into one number, 2026 × 10000
    // + 12 × 100 + 19, so a single comparison checks them together.
    const auto date = ReadTaskDate(u" 2026-12-19 ");
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->year * 10000 + date->month * 100 + date->day, 20261219);
    // The hour may have one digit, but the minute needs two: "2:05" is read, while "02:5" below is
    // refused.
    const auto time = ReadTaskTime(u"2:05");
    ASSERT_TRUE(time.has_value());
    EXPECT_EQ(time->hour * 100 + time->minute, 205);
    // The widths are fixed at four, two and two digits. The last entry has the right length, but a
    // sign is no digit, so a reader that accepts signed numbers would let it through.
    for (const char16_t* bad : {u"", u"2026-1-19", u"2026/12/19", u"2026-12-1x", u"-026-12-19"})
        EXPECT_FALSE(ReadTaskDate(bad).has_value()) << ToUtf8(bad);
    for (const char16_t* bad : {u"", u"2", u"02:5", u"002:05", u":05", u"02:05:00", u"a2:05"})
        EXPECT_FALSE(ReadTaskTime(bad).has_value()) << ToUtf8(bad);
}

TEST(ScheduledTask, WeekdayOfADate) {
    // The result is the same kind of flag as the trigger's weekday mask. A date that does not
    // exist gives 0, which is no day's flag, so a caller can tell it apart.
    EXPECT_EQ(WeekdayOf(2026, 12, 18), kFriday);
    EXPECT_EQ(WeekdayOf(2000, 1, 1), kSaturday);
    EXPECT_EQ(WeekdayOf(2028, 2, 29), kTuesday);
    EXPECT_EQ(WeekdayOf(2027, 2, 29), 0);
    EXPECT_EQ(WeekdayOf(2026, 13, 1), 0);
}

// The list's words: FerrowindCmd's exit codes as its help names them, Task
// Scheduler's own states, anything else as its number.
TEST(ScheduledTask, LastResultAndTriggerInWords) {
    FakeResourceStrings resources;
    FakeMessageBoxes boxes;
    LibraryHandle library = 0;
    StringTable strings{resources, boxes, library};
    // Without a last run the result is not looked at: a 0 there must not read as success, though
    // the same 0 after a run does. A code that has no words is shown as eight hex digits, so
    // 0x41306 is padded with zeros, and 0x800710E0, negative once cast to int32_t, is printed by
    // its bits and not with a minus sign.
    struct Case {
        TaskState state;
        std::optional<Text> lastRun;
        int32_t result;
        const char16_t* words;
    } const cases[] = {
        {TaskState::Ready, std::nullopt, 0x41303, u"Has not run yet"},
        {TaskState::Ready, std::nullopt, 0, u"Has not run yet"},
        {TaskState::Running, u"2026-12-19T02:05:00", 0x41301, u"Running"},
        {TaskState::Ready, u"2026-12-19T02:05:00", 0, u"0: every selected subscriber done"},
        {TaskState::Ready, u"2026-12-19T02:05:00", 1, u"1: at least one subscriber or CSV line not done"},
        {TaskState::Ready, u"2026-12-19T02:05:00", 2, u"2: refused before any subscriber"},
        {TaskState::Disabled, u"2026-12-19T02:05:00", 3, u"3: stopped"},
        {TaskState::Ready, u"2026-12-19T02:05:00", static_cast<int32_t>(0x800710E0), u"Code 0x800710E0"},
        {TaskState::Ready, u"2026-12-19T02:05:00", 0x41306, u"Code 0x00041306"},
    };
    for (const Case& c : cases) {
        TaskStatus task{.state = c.state, .lastRun = c.lastRun, .lastResult = c.result};
        EXPECT_EQ(LastResultText(task, strings), c.words) << c.result;
    }
    // The stored start is split at its "T" and the seconds are left out. The weekly text gives the
    // time and the first date but does not name the chosen weekday.
    EXPECT_EQ(TriggerText({TaskRepeat::Daily, u"2026-12-19T02:05:00"}, strings), u"Daily at 02:05 from 2026-12-19");
    EXPECT_EQ(TriggerText({TaskRepeat::Once, u"2026-12-24T23:00:00"}, strings), u"Once, 2026-12-24 at 23:00");
    EXPECT_EQ(TriggerText({TaskRepeat::Weekly, u"2026-12-21T01:30:00", kMonday}, strings),
              u"Weekly at 01:30 from 2026-12-21");
}

}  // namespace
}  // namespace fw
