#include "win32/Win32Clock.h"

#include "win32/WideText.h"
#include "win32/Win32Error.h"

namespace fw {

Win32Clock::Win32Clock() {
    // Never fails on Windows XP or later.
    QueryPerformanceFrequency(&frequency_);
}

double Win32Clock::SecondsSinceMidnight() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return t.wHour * 3600.0 + t.wMinute * 60.0 + t.wSecond + t.wMilliseconds / 1000.0;
}

double Win32Clock::MonotonicSeconds() {
    LARGE_INTEGER count;
    if (frequency_.QuadPart <= 0 || !QueryPerformanceCounter(&count))
        return static_cast<double>(GetTickCount64()) / 1000.0;
    // Whole seconds and the rest apart, so a large count keeps its fractions.
    const LONGLONG f = frequency_.QuadPart;
    return static_cast<double>(count.QuadPart / f) +
           static_cast<double>(count.QuadPart % f) / static_cast<double>(f);
}

Text FormatGeneralDateTime(const SYSTEMTIME& t) {
    wchar_t date[128];
    wchar_t time[128];
    const int dn = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, date,
                                   ARRAYSIZE(date), nullptr);
    if (dn == 0) RaiseLastError();
    const int tn = GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &t, nullptr, time, ARRAYSIZE(time));
    if (tn == 0) RaiseLastError();
    // The counts include the terminating zero.
    return FromWide(date, static_cast<size_t>(dn - 1)) + u" " +
           FromWide(time, static_cast<size_t>(tn - 1));
}

Text Win32Clock::NowGeneralDateTime() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return FormatGeneralDateTime(t);
}

}  // namespace fw
