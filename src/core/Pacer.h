#pragma once
// Keeps the window alive during long work on the one user-interface thread:
// the work calls the pacer between its steps, and the pacer lets the window
// handle its messages when that is due. Each look at the queue is a round
// trip to the window system, dearer than a step, so it looks at most once
// every kPumpIntervalSeconds, and at once when the user may be asking for
// something (Stop, Esc). The run log, the add command and the runs share it.
#include <optional>

#include "platform/Clock.h"
#include "platform/MessagePump.h"

namespace fw {

// Longest time long work keeps the window from its messages: well under
// what a person notices, and the progress bar's frame.
inline constexpr double kPumpIntervalSeconds = 0.010;

class Pacer {
public:
    Pacer(IMessagePump& pump, IClock& clock) : pump_(pump), clock_(clock) {}
    Pacer(const Pacer&) = delete;
    Pacer& operator=(const Pacer&) = delete;

    // Lets the window handle its messages when kPumpIntervalSeconds have
    // passed since it last did.
    void YieldWhenDue();
    // The same, or at once when input may be pending: called before each
    // item, so a Stop given during one item is seen before the next begins.
    void YieldBeforeNextStep();
    // Returns after the given time, letting the window handle its messages
    // meanwhile; 0 or less returns at once without yielding.
    void Wait(double seconds);

    // One pass of a wait whose deadline is still ahead at `now`: lets the
    // window handle its messages, then rests until a message comes, the
    // deadline passes or a short while is over, whichever is first.
    void Rest(double now, double deadline);

    IClock& Clock() { return clock_; }

private:
    void HandMessages(double now);

    IMessagePump& pump_;
    IClock& clock_;
    std::optional<double> lastYield_;  // monotonic seconds; none before the first
};

}  // namespace fw
