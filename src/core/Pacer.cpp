#include "core/Pacer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fw {
namespace {

// Longest single rest between two polls of a wait: short enough that the
// wait ends close to its deadline even when no message wakes it earlier.
constexpr double kMaxRestSeconds = 0.010;

}  // namespace

void Pacer::YieldWhenDue() {
    const double now = clock_.MonotonicSeconds();
    if (!lastYield_ || now - *lastYield_ >= kPumpIntervalSeconds) HandMessages(now);
}

void Pacer::YieldBeforeNextStep() {
    if (pump_.InputMayBePending())
        HandMessages(clock_.MonotonicSeconds());
    else
        YieldWhenDue();
}

void Pacer::HandMessages(double now) {
    lastYield_ = now;
    pump_.DoEvents();
}

void Pacer::Wait(double seconds) {
    // The deadline is taken on the monotonic clock: the time of day starts
    // again at 0 after midnight, which would stretch a wait across it by a day.
    double now = clock_.MonotonicSeconds();
    const double deadline = now + seconds;
    while (deadline > now) {
        Rest(now, deadline);
        now = clock_.MonotonicSeconds();
    }
}

void Pacer::Rest(double now, double deadline) {
    HandMessages(now);
    const double rest = std::min(deadline - now, kMaxRestSeconds);
    pump_.WaitForMessage(static_cast<uint32_t>(std::ceil(std::max(rest, 0.0) * 1000.0)));
}

}  // namespace fw
