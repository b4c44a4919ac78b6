/*
 * Builds a task's XML by joining strings, and reads the weekdays back out of such XML by searching
 * it, without a parser. The definition's texts go through Element, which escapes them; fixed
 * markup is written as it stands. Both directions share kDayNames, so a weekday mask written by
 * Trigger comes back the same from WeekdaysInTaskXml.
 */
#include "platform/TaskXml.h"

namespace fw {
namespace {

// The index is the bit number of kSunday to kSaturday, and the names are the schema's element
// names, so neither order nor spelling may change.
constexpr const char16_t* kDayNames[] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                         u"Thursday", u"Friday", u"Saturday"};

// Works one character at a time, so the ampersand of an entity just written is not escaped again.
Text Escaped(TextView text) {
    Text out;
    for (char16_t c : text) {
        switch (c) {
            case u'&': out += u"&amp;"; break;
            case u'<': out += u"&lt;"; break;
            case u'>': out += u"&gt;"; break;
            case u'"': out += u"&quot;"; break;
            case u'\'': out += u"&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

// Only the value is escaped; the name must already be a valid tag.
Text Element(const char16_t* name, TextView value) {
    return Text(u"<") + name + u">" + Escaped(value) + u"</" + name + u">";
}

Text Trigger(const TaskTrigger& t) {
    const Text start = Element(u"StartBoundary", t.start);
    switch (t.repeat) {
        case TaskRepeat::Once: return u"<TimeTrigger>" + start + u"</TimeTrigger>";
        case TaskRepeat::Daily:
            return u"<CalendarTrigger>" + start + u"<ScheduleByDay><DaysInterval>1</DaysInterval></ScheduleByDay>" +
                   u"</CalendarTrigger>";
        case TaskRepeat::Weekly: {
            Text days;
            // Weekdays 10 (kMonday 2 + kWednesday 8) has bits 1 and 3 set and gives the Monday and
            // Wednesday elements.
            for (int d = 0; d < 7; ++d)
                if (t.weekdays & (1u << d)) days += Text(u"<") + kDayNames[d] + u" />";
            return u"<CalendarTrigger>" + start + u"<ScheduleByWeek><DaysOfWeek>" + days +
                   u"</DaysOfWeek><WeeksInterval>1</WeeksInterval></ScheduleByWeek></CalendarTrigger>";
        }
    }
    return Text();
}

}  // namespace

Text TaskXml(const TaskDefinition& task) {
    Text xml = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
               u"<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">";
    xml += u"<RegistrationInfo>" + Element(u"Description", task.description) + u"</RegistrationInfo>";
    xml += u"<Triggers>" + Trigger(task.trigger) + u"</Triggers>";
    // The id must match the Context of the Actions element below, which picks the principal the
    // program runs as.
    xml += u"<Principals><Principal id=\"Author\">" + Element(u"UserId", task.userId);
    if (task.logon == TaskLogon::Password) xml += u"<LogonType>Password</LogonType>";
    xml += Element(u"RunLevel", task.highestRunLevel ? u"HighestAvailable" : u"LeastPrivilege");
    xml += u"</Principal></Principals>";
    xml += u"<Settings>";
    xml += Element(u"MultipleInstancesPolicy", task.ignoreNewInstance ? u"IgnoreNew" : u"Parallel");
    // A run on a server is not for its battery to decide.
    xml += u"<DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>"
           u"<StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>";
    // An empty limit leaves the element out, so Task Scheduler's own default applies.
    if (!task.timeLimit.empty()) xml += Element(u"ExecutionTimeLimit", task.timeLimit);
    xml += u"<Enabled>true</Enabled></Settings>";
    xml += u"<Actions Context=\"Author\"><Exec>" + Element(u"Command", task.program);
    if (!task.arguments.empty()) xml += Element(u"Arguments", task.arguments);
    if (!task.workingDirectory.empty()) xml += Element(u"WorkingDirectory", task.workingDirectory);
    xml += u"</Exec></Actions></Task>";
    return xml;
}

uint16_t WeekdaysInTaskXml(TextView xml) {
    const size_t open = xml.find(u"<DaysOfWeek>");
    const size_t close = xml.find(u"</DaysOfWeek>");
    if (open == TextView::npos || close == TextView::npos || close < open) return 0;
    const TextView days = xml.substr(open, close - open);
    uint16_t mask = 0;
    // The name is sought without its tag's end, so both "<Monday />" and "<Monday/>" count. Monday
    // and Wednesday give 2 | 8 = 10.
    for (int d = 0; d < 7; ++d)
        if (days.find(Text(u"<") + kDayNames[d]) != TextView::npos) mask = static_cast<uint16_t>(mask | (1u << d));
    return mask;
}

}  // namespace fw
