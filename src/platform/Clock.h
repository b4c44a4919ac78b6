#pragma once
#include "platform/Text.h"

namespace fw {

class IClock {
public:
    virtual ~IClock() = default;
    virtual double SecondsSinceMidnight() = 0;  // local time of day, with fractions
    virtual double MonotonicSeconds() = 0;      // never goes back, not even at midnight
    // Current local date and time in the user's general form: short date,
    // a blank, long time with seconds ("12/14/2003 11:24:05 AM" in US English).
    virtual Text NowGeneralDateTime() = 0;
};

}  // namespace fw
