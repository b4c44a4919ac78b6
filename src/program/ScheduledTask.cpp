/*
 * Turns the choices made for a scheduled task into a TaskDefinition, or into the reason they are
 * refused, and puts an existing task's trigger and last result into words. ReadTaskDate and
 * ReadTaskTime check only the shape of typed text; TaskDefinitionFor checks the ranges, so their
 * results must pass through it before use. TriggerText cuts the start text by position, so it
 * depends on the fixed layout TaskDefinitionFor writes.
 */
#include "program/ScheduledTask.h"

#include <algorithm>

#include "localize/FerrowindResCONST.h"

namespace fw {
namespace {

constexpr int64_t kBaseMinutes = 15;
constexpr int64_t kMostMinutes = 72 * 60;
constexpr size_t kLongestName = 200;

Text TwoDigits(int value) { return (value < 10 ? u"0" : u"") + ToDecimal(value); }

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month indexes the table, so callers must have checked that it is 1 to 12 first; both do so
// earlier in the same || chain.
int DaysIn(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

// Bars control characters and those Windows forbids in file names. An empty name passes, so the
// caller tests for that itself.
bool NameAllowed(TextView name) {
    if (name == u"." || name == u"..") return false;
    return std::none_of(name.begin(), name.end(), [](char16_t c) {
        return c < 0x20 || TextView(u"\\/:*?\"<>|").find(c) != TextView::npos;
    });
}

// An account left empty means the system account.
bool IsSystem(TextView account) {
    return account.empty() || EqualsNoCase(account, kSystemAccount) || EqualsNoCase(account, u"NT AUTHORITY\\SYSTEM");
}

}  // namespace

// Gives the limit as an ISO 8601 duration: the base minutes plus the subscribers' time rounded up
// to whole minutes, held to 72 hours. 100 subscribers at 30 seconds make 50 + 15 = 65 minutes,
// "PT1H5M".
Text TimeLimitFor(size_t subscribers, int secondsPerSubscriber) {
    // The cap on subscribers keeps the product far inside int64_t, and a negative time per
    // subscriber counts as zero.
    const int64_t seconds = static_cast<int64_t>(std::min<size_t>(subscribers, 100'000'000)) *
                            std::max(secondsPerSubscriber, 0);
    const int64_t minutes = std::min(kBaseMinutes + (seconds + 59) / 60, kMostMinutes);
    Text out = u"PT";
    if (minutes >= 60) out += ToDecimal(minutes / 60) + u"H";
    // A zero part is left out, as in "PT72H". The base minutes ensure that at least one part is
    // written, never a bare "PT".
    if (minutes % 60) out += ToDecimal(minutes % 60) + u"M";
    return out;
}

// The first check that fails decides the refusal, and nothing is built until all have passed. The
// name is trimmed beforehand, so outer blanks count neither as a name nor towards its length.
std::variant<TaskDefinition, TaskRefusal> TaskDefinitionFor(const TaskChoice& choice, const TaskCommand& command) {
    const Text name = TrimBlanks(choice.name);
    if (name.empty()) return TaskRefusal::NoName;
    if (!NameAllowed(name) || name.size() > kLongestName) return TaskRefusal::NameNotAllowed;
    if (choice.year < 2000 || choice.year > 9999 || choice.month < 1 || choice.month > 12 || choice.day < 1 ||
        choice.day > DaysIn(choice.year, choice.month))
        return TaskRefusal::DateNotValid;
    if (choice.hour < 0 || choice.hour > 23 || choice.minute < 0 || choice.minute > 59) return TaskRefusal::TimeNotValid;
    // Bits outside kEveryDay are masked off, so a weekly choice holding only such bits is refused
    // as having no weekday.
    if (choice.repeat == TaskRepeat::Weekly && (choice.weekdays & kEveryDay) == 0) return TaskRefusal::NoWeekday;

    TaskDefinition task;
    task.name = name;
    task.description = u"FerrowindCmd " + command.arguments;
    task.trigger.repeat = choice.repeat;
    // The year needs no padding because the check above holds it to four digits; the result is
    // always 19 characters, like "2026-03-05T02:05:00".
    task.trigger.start = ToDecimal(choice.year) + u"-" + TwoDigits(choice.month) + u"-" + TwoDigits(choice.day) + u"T" +
                         TwoDigits(choice.hour) + u":" + TwoDigits(choice.minute) + u":00";
    task.trigger.weekdays = choice.repeat == TaskRepeat::Weekly ? static_cast<uint16_t>(choice.weekdays & kEveryDay) : 0;
    const Text account = TrimBlanks(choice.account);
    // Whichever spelling of the system account was typed, the definition carries kSystemAccount.
    if (IsSystem(account)) {
        task.userId = kSystemAccount;
        task.logon = TaskLogon::ServiceAccount;
    } else {
        task.userId = account;
        task.logon = TaskLogon::Password;
    }
    task.highestRunLevel = true;
    task.ignoreNewInstance = true;
    task.timeLimit = TimeLimitFor(command.subscribers, command.secondsPerSubscriber);
    task.program = command.program;
    task.arguments = command.arguments;
    const size_t slash = command.program.find_last_of(u"\\/");
    task.workingDirectory = slash == Text::npos ? Text() : command.program.substr(0, slash);
    return task;
}

namespace {

// Digits only, as a number; none for anything else.
std::optional<int> Digits(TextView text) {
    // Four digits at most keep the value under 10000, so the sum below cannot overflow.
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

}  // namespace

std::optional<TaskDate> ReadTaskDate(TextView text) {
    const Text t = TrimBlanks(text);
    // Month and day need their leading zeros: "2026-3-5" is refused. "2026-13-40" is read, and
    // TaskDefinitionFor turns it down.
    if (t.size() != 10 || t[4] != u'-' || t[7] != u'-') return std::nullopt;
    const auto y = Digits(TextView(t).substr(0, 4)), m = Digits(TextView(t).substr(5, 2)),
               d = Digits(TextView(t).substr(8, 2));
    if (!y || !m || !d) return std::nullopt;
    return TaskDate{*y, *m, *d};
}

std::optional<TaskTime> ReadTaskTime(TextView text) {
    const Text t = TrimBlanks(text);
    const size_t colon = t.find(u':');
    // The hour may have one or two digits, the minute must have two: "7:05" is read, "7:5" is not.
    // "25:99" passes here and fails in TaskDefinitionFor.
    if (colon == Text::npos || colon == 0 || colon > 2 || t.size() - colon != 3) return std::nullopt;
    const auto h = Digits(TextView(t).substr(0, colon)), m = Digits(TextView(t).substr(colon + 1));
    if (!h || !m) return std::nullopt;
    return TaskTime{*h, *m};
}

// Gives a single bit, from 1 for Sunday to 64 for Saturday, or 0 for a date that is not valid.
// 2026-12-19 sums to 2026 + 506 - 20 + 5 + 4 + 19 = 2540, which leaves 6 over 7: Saturday, bit 64.
uint16_t WeekdayOf(int year, int month, int day) {
    if (year < 1600 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month)) return 0;
    // Sakamoto's rule: 0 for Sunday.
    static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, so a leap day affects only the dates after
    // it.
    const int y = month < 3 ? year - 1 : year;
    const int weekday = (y + y / 4 - y / 100 + y / 400 + kOffsets[month - 1] + day) % 7;
    return static_cast<uint16_t>(1u << weekday);
}

LastResultWords LastResultOf(const TaskStatus& task) {
    // Task Scheduler's SCHED_S_TASK_HAS_NOT_RUN and SCHED_S_TASK_RUNNING.
    constexpr int32_t kHasNotRun = 0x41303, kRunning = 0x41301;
    // Tested first, because a running task may have no last run yet or still carry an earlier
    // run's result.
    if (task.state == TaskState::Running || task.lastResult == kRunning) return {IDS_TASK_RESULT_RUNNING, 0};
    // Without a last run the result number means nothing; a 0 there would otherwise read as done.
    if (!task.lastRun || task.lastResult == kHasNotRun) return {IDS_TASK_RESULT_NOT_RUN, 0};
    // FerrowindCmd's exit codes, as its --help and the README list them.
    switch (task.lastResult) {
        case 0: return {IDS_TASK_RESULT_DONE, 0};
        case 1: return {IDS_TASK_RESULT_NOT_ALL_DONE, 0};
        case 2: return {IDS_TASK_RESULT_REFUSED, 0};
        case 3: return {IDS_TASK_RESULT_STOPPED, 0};
        default: return {IDS_TASK_RESULT_OTHER, task.lastResult};
    }
}

Text LastResultText(const TaskStatus& task, StringTable& strings) {
    const LastResultWords words = LastResultOf(task);
    if (words.stringId != IDS_TASK_RESULT_OTHER) return strings.Load(words.stringId);
    constexpr char16_t kHex[] = u"0123456789ABCDEF";
    Text hex = u"0x";
    // The unsigned cast lets a negative code print as its bit pattern, always in eight digits:
    // -2147024894 becomes 0x80070002.
    for (int shift = 28; shift >= 0; shift -= 4) hex += kHex[(static_cast<uint32_t>(words.code) >> shift) & 0xF];
    return FillIn(strings.Load(IDS_TASK_RESULT_OTHER), {hex});
}

Text TriggerText(const TaskTrigger& t, StringTable& strings) {
    // "2026-12-19T02:05:00": the date and the hour and minute.
    const Text date = t.start.substr(0, 10);
    // substr throws when it starts past the end, so a start too short to hold a time gives an
    // empty one.
    const Text time = t.start.size() >= 16 ? t.start.substr(11, 5) : Text();
    switch (t.repeat) {
        case TaskRepeat::Once: return FillIn(strings.Load(IDS_TASK_TRIGGER_ONCE), {date, time});
        case TaskRepeat::Daily: return FillIn(strings.Load(IDS_TASK_TRIGGER_DAILY), {date, time});
        case TaskRepeat::Weekly: return FillIn(strings.Load(IDS_TASK_TRIGGER_WEEKLY), {date, time});
    }
    return Text();
}

}  // namespace fw
