#pragma once
// IClock over the local time (GetLocalTime), the performance counter, and the
// user's locale formats for the date-and-time text of the run log.
#include <windows.h>

#include "platform/Clock.h"

namespace fw {

class Win32Clock : public IClock {
public:
    Win32Clock();
    double SecondsSinceMidnight() override;
    double MonotonicSeconds() override;
    Text NowGeneralDateTime() override;  // short date, a blank, long time

private:
    LARGE_INTEGER frequency_{};
};

// The general form of a given local time, for tests and the clock alike.
Text FormatGeneralDateTime(const SYSTEMTIME& localTime);

}  // namespace fw
