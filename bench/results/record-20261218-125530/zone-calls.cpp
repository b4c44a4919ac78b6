/*
 * Times two ways of getting broken-down local time, 100,000 rounds each, and prints the mean
 * microseconds per round: asking Windows for time and zone, or shifting UTC by a fixed offset.
 */
#include <windows.h>
#include <cstdio>
int main() {
    const int n = 100000;
    LARGE_INTEGER f, a, b; QueryPerformanceFrequency(&f);
    // Volatile, so the results count as used and the loops stay.
    volatile long sink = 0;
    QueryPerformanceCounter(&a);
    for (int i = 0; i < n; ++i) { SYSTEMTIME t; GetLocalTime(&t); TIME_ZONE_INFORMATION z; GetTimeZoneInformation(&z); sink += t.wSecond + z.Bias; }
    QueryPerformanceCounter(&b);
    const double per1 = (b.QuadPart - a.QuadPart) * 1e6 / f.QuadPart / n;
    QueryPerformanceCounter(&a);
    // FILETIME counts 100 ns units, so 600000000 is a minute and the shift one hour.
    for (int i = 0; i < n; ++i) { FILETIME u; GetSystemTimeAsFileTime(&u); ULARGE_INTEGER v{{u.dwLowDateTime, u.dwHighDateTime}}; v.QuadPart += 60ULL * 600000000ULL; FILETIME l{v.LowPart, v.HighPart}; SYSTEMTIME t; FileTimeToSystemTime(&l, &t); sink += t.wSecond; }
    QueryPerformanceCounter(&b);
    const double per2 = (b.QuadPart - a.QuadPart) * 1e6 / f.QuadPart / n;
    std::printf("GetLocalTime+GetTimeZoneInformation %.2f us a call; GetSystemTimeAsFileTime+FileTimeToSystemTime %.3f us a call\n", per1, per2);
}
