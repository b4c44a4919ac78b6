#include "win32/Win32Clock.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

TEST(Win32Clock, GeneralDateTimeIsShortDateBlankLongTime) {
    const SYSTEMTIME t{2003, 12, 0, 14, 11, 24, 5, 0};
    const Text text = FormatGeneralDateTime(t);
    if (GetUserDefaultLCID() == 0x0409) {
        EXPECT_EQ(text, u"12/14/2003 11:24:05 AM");
    } else {
        EXPECT_NE(text.find(u"2003"), Text::npos) << ToUtf8(text);
        EXPECT_NE(text.find(u"24"), Text::npos) << ToUtf8(text);
    }
}

TEST(Win32Clock, NowIsPlausible) {
    Win32Clock clock;
    SYSTEMTIME t;
    GetLocalTime(&t);
    const Text now = clock.NowGeneralDateTime();
    EXPECT_NE(now.find(ToDecimal(t.wYear)), Text::npos) << ToUtf8(now);
    EXPECT_NE(now.find(u' '), Text::npos);

    const double s = clock.SecondsSinceMidnight();
    EXPECT_GE(s, 0.0);
    EXPECT_LT(s, 86400.0);

    // Seconds, moving with the system's tick count: once that has moved on
    // by 50 ms, so has the clock (less the tick's own granularity).
    const ULONGLONG ticks = GetTickCount64();
    const double a = clock.MonotonicSeconds();
    while (GetTickCount64() - ticks < 50) SwitchToThread();
    const double b = clock.MonotonicSeconds();
    EXPECT_GE(b - a, 0.030);
    EXPECT_GE(clock.MonotonicSeconds(), b);  // never back
}

}  // namespace
}  // namespace fw
