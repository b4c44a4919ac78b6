#pragma once
// The run records' machine facts, set by the test: a calendar that stands
// where the test puts it, who and where the run is, which processes still
// run, and a records folder that is a path in FakeFiles.
#include <set>

#include "platform/AppError.h"
#include "platform/RunPlace.h"

namespace fw {

class FakeCalendar : public ICalendarClock {
public:
    CalendarTime now{.year = 2026, .month = 12, .day = 18, .hour = 2, .minute = 0, .second = 0, .utcOffsetMinutes = 60};
    int secondsPerRead = 0;  // added to `now` after each read (within the minute)

    CalendarTime LocalNow() override {
        const CalendarTime t = now;
        now.second = (now.second + secondsPerRead) % 60;
        return t;
    }
};

class FakeRunIdentity : public IRunIdentity {
public:
    Text user = u"MERVANE\\admin";
    Text machine = u"VMSERVER";
    ProcessMark self{.id = 4242, .started = 133000000000000000};
    std::set<uint32_t> running{4242};

    Text UserName() override { return user; }
    Text MachineName() override { return machine; }
    ProcessMark ThisProcess() override { return self; }
    bool IsRunning(const ProcessMark& p) override { return running.count(p.id) != 0; }
};

class FakeRunsFolder : public IRunsFolder {
public:
    Text path = u"C:\\ProgramData\\Ferrowind\\Runs";
    std::optional<AppError> prepareError;
    int prepared = 0;

    Text Prepare() override {
        if (prepareError) throw *prepareError;
        ++prepared;
        return path;
    }
    Text Path() override { return path; }
};

}  // namespace fw
