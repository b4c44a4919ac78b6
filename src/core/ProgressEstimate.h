#pragma once
// The rate and the time left of long work, over the program's clock. The
// rate is taken over the last few seconds, so a server that slows down or
// speeds up shows in it within that time; before the work has gone on for
// kSteadyAfterSeconds, or done kSteadyAfterShare of its items, the figures
// would mislead and are not given.
#include <array>
#include <cstdint>
#include <optional>

#include "platform/Clock.h"

namespace fw {

inline constexpr double kSteadyAfterSeconds = 2.0;
inline constexpr double kSteadyAfterShare = 0.02;

struct ProgressFigures {
    double elapsedSeconds = 0;
    std::optional<double> ratePerSecond;  // once steady
    std::optional<double> secondsLeft;    // once steady, with a known total and a rate above 0
};

class ProgressEstimate {
public:
    explicit ProgressEstimate(IClock& clock) : clock_(clock) {}

    // Starts the clock; forgets the previous work.
    void Begin();
    // Where the work stands now: done of total (0 when unknown).
    ProgressFigures Update(int64_t done, int64_t total);
    double ElapsedSeconds();

private:
    struct Sample {
        double at = 0;
        int64_t done = 0;
    };
    // One sample every kSampleSeconds, the rate over the oldest one kept.
    static constexpr double kSampleSeconds = 0.5;
    static constexpr size_t kSamples = 10;

    IClock& clock_;
    double start_ = 0;
    std::array<Sample, kSamples> samples_{};
    size_t count_ = 0;  // samples kept, at most kSamples
    size_t next_ = 0;   // where the next one goes
};

}  // namespace fw
