#include "program/ScheduledTask.h"

#include <algorithm>

namespace fw {
namespace {

constexpr int64_t kBaseMinutes = 15;
constexpr int64_t kMostMinutes = 72 * 60;
constexpr size_t kLongestName = 200;

Text TwoDigits(int value) { return (value < 10 ? u"0" : u"") + ToDecimal(value); }

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

bool NameAllowed(TextView name) {
    if (name == u"." || name == u"..") return false;
    return std::none_of(name.begin(), name.end(), [](char16_t c) {
        return c < 0x20 || TextView(u"\\/:*?\"<>|").find(c) != TextView::npos;
    });
}

bool IsSystem(TextView account) {
    return account.empty() || EqualsNoCase(account, kSystemAccount) || EqualsNoCase(account, u"NT AUTHORITY\\SYSTEM");
}

}  // namespace

Text TimeLimitFor(size_t subscribers, int secondsPerSubscriber) {
    const int64_t seconds = static_cast<int64_t>(std::min<size_t>(subscribers, 100'000'000)) *
                            std::max(secondsPerSubscriber, 0);
    const int64_t minutes = std::min(kBaseMinutes + (seconds + 59) / 60, kMostMinutes);
    Text out = u"PT";
    if (minutes >= 60) out += ToDecimal(minutes / 60) + u"H";
    if (minutes % 60) out += ToDecimal(minutes % 60) + u"M";
    return out;
}

std::variant<TaskDefinition, TaskRefusal> TaskDefinitionFor(const TaskChoice& choice, const TaskCommand& command) {
    const Text name = TrimBlanks(choice.name);
    if (name.empty()) return TaskRefusal::NoName;
    if (!NameAllowed(name) || name.size() > kLongestName) return TaskRefusal::NameNotAllowed;
    if (choice.year < 2000 || choice.year > 9999 || choice.month < 1 || choice.month > 12 || choice.day < 1 ||
        choice.day > DaysIn(choice.year, choice.month))
        return TaskRefusal::DateNotValid;
    if (choice.hour < 0 || choice.hour > 23 || choice.minute < 0 || choice.minute > 59) return TaskRefusal::TimeNotValid;
    if (choice.repeat == TaskRepeat::Weekly && (choice.weekdays & kEveryDay) == 0) return TaskRefusal::NoWeekday;

    TaskDefinition task;
    task.name = name;
    task.description = u"FerrowindCmd " + command.arguments;
    task.trigger.repeat = choice.repeat;
    task.trigger.start = ToDecimal(choice.year) + u"-" + TwoDigits(choice.month) + u"-" + TwoDigits(choice.day) + u"T" +
                         TwoDigits(choice.hour) + u":" + TwoDigits(choice.minute) + u":00";
    task.trigger.weekdays = choice.repeat == TaskRepeat::Weekly ? static_cast<uint16_t>(choice.weekdays & kEveryDay) : 0;
    const Text account = TrimBlanks(choice.account);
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

}  // namespace fw
