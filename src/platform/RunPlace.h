#pragma once
// What a run record asks of the machine beyond files: the calendar, who and
// where the run is, whether the process that wrote a record still runs, and
// the folder the records live in. Small interfaces with a Win32 adapter each
// and fakes for the tests.
#include <cstdint>
#include <optional>

#include "platform/Text.h"

namespace fw {

// A local date and time, with the zone's distance from UTC.
struct CalendarTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int utcOffsetMinutes = 0;  // local minus UTC

    friend bool operator==(const CalendarTime&, const CalendarTime&) = default;
};

class ICalendarClock {
public:
    virtual ~ICalendarClock() = default;
    virtual CalendarTime LocalNow() = 0;
};

// The zone's distance from UTC, read again only when the UTC minute
// changes: a record asks the time for every row, reading the zone is a
// system call, and a daylight-saving change is still followed within a
// minute.
class ZoneOffsetCache {
public:
    // `read` returns the zone's offset in minutes (local minus UTC).
    template <class Read>
    int OffsetAt(int64_t utcMinute, Read&& read) {
        if (!known_ || utcMinute != minute_) {
            offset_ = read();
            minute_ = utcMinute;
            known_ = true;
        }
        return offset_;
    }

private:
    bool known_ = false;
    int64_t minute_ = 0;
    int offset_ = 0;
};

// A process as a record names it: its id and when it started, so a later
// process that got the same id is not taken for it.
struct ProcessMark {
    uint32_t id = 0;
    int64_t started = 0;  // the platform's creation time, in its own units

    friend bool operator==(const ProcessMark&, const ProcessMark&) = default;
};

class IRunIdentity {
public:
    virtual ~IRunIdentity() = default;
    virtual Text UserName() = 0;     // DOMAIN\name
    virtual Text MachineName() = 0;  // the computer's NetBIOS name
    virtual ProcessMark ThisProcess() = 0;
    // False once the process has ended (or the id now names another one).
    virtual bool IsRunning(const ProcessMark& process) = 0;
};

// The folder of the run records. Prepare creates it when missing, readable
// and writable by Administrators and SYSTEM only (an existing folder gets
// that access list again), and returns its path without a trailing
// backslash; raises AppError when it cannot.
class IRunsFolder {
public:
    virtual ~IRunsFolder() = default;
    virtual Text Prepare() = 0;
    // The path without creating anything: for reading the records.
    virtual Text Path() = 0;
};

}  // namespace fw
