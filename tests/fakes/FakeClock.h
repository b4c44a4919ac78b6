#pragma once
// A clock the test sets. Every read advances both times by `step`, so a loop
// that polls the clock always ends; the time of day wraps at midnight.
#include <cmath>

#include "platform/Clock.h"

namespace fw {

class FakeClock : public IClock {
public:
    static constexpr double kSecondsPerDay = 86400.0;

    double timeOfDay = 12 * 3600.0;  // seconds since midnight
    double monotonic = 1000.0;
    double step = 0.01;  // seconds added by every read
    Text now = u"12/14/2003 11:24:05 AM";
    int reads = 0;

    void Advance(double seconds) {
        monotonic += seconds;
        timeOfDay = std::fmod(timeOfDay + seconds, kSecondsPerDay);
        if (timeOfDay < 0) timeOfDay += kSecondsPerDay;
    }

    double SecondsSinceMidnight() override {
        const double t = timeOfDay;
        Read();
        return t;
    }
    double MonotonicSeconds() override {
        const double t = monotonic;
        Read();
        return t;
    }
    Text NowGeneralDateTime() override { return now; }

private:
    void Read() {
        ++reads;
        Advance(step);
    }
};

}  // namespace fw
