// The window's paints by time: whatever the pace of the changes (a quick
// server's rows every few microseconds, a slow one's every few
// milliseconds, a stalled one's seconds apart), showings are at least a
// frame apart, and every change is shown within a frame of coming, by the
// next change or by the timer that ends the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/FrameGate.h"

namespace fw {
namespace {

constexpr double kFrame = 0.030;

// Drives a gate as the window does over a fake clock: a change every
// `pace` seconds; while something is held, a timer that ends the frame
// fires at the gate's Due (late by `timerLate`, as WM_TIMER is), and the
// work's end shows whatever is left. Returns the times of the showings and
// checks that each change was shown within a frame (plus the timer's
// lateness) of coming.
struct Paced {
    std::vector<double> shownAt;
    double worstWait = 0;
};

Paced Drive(double pace, int changes, double timerLate) {
    FrameGate gate(kFrame);
    Paced out;
    double oldestHeld = -1;  // the first change not yet shown
    auto show = [&](double now) {
        out.shownAt.push_back(now);
        if (oldestHeld >= 0) out.worstWait = std::max(out.worstWait, now - oldestHeld);
        oldestHeld = -1;
    };
    double now = 0;
    for (int i = 0; i < changes; ++i) {
        const double next = i * pace;
        // The timer's turn, when it comes before this change.
        while (gate.Holding() && gate.Due() + timerLate <= next) {
            now = gate.Due() + timerLate;
            EXPECT_TRUE(gate.TakeDue(now));
            show(now);
        }
        now = next;
        if (gate.Change(now)) {
            out.shownAt.push_back(now);
            oldestHeld = -1;
        } else if (oldestHeld < 0) {
            oldestHeld = now;
        }
    }
    if (gate.Holding()) {
        now = gate.Due() + timerLate;
        EXPECT_TRUE(gate.TakeDue(now));
        show(now);
    }
    EXPECT_FALSE(gate.Holding());
    return out;
}

TEST(FrameGate, ShowsAtMostOnceAFrameAndEveryChangeWithinAFrameWhateverThePace) {
    struct Case {
        const char* what;
        double pace;
        int changes;
        double timerLate;
    } const cases[] = {
        {"quick server: a row every 40 us", 40e-6, 20000, 0.0},
        {"slow server: a row every 2 ms", 2e-3, 884, 0.0},
        {"slow server, a late timer", 2e-3, 884, 0.012},
        {"a row every frame and a half", 0.045, 40, 0.0},
        {"stalled server: a row a second", 1.0, 10, 0.0},
        {"one row", 0.001, 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Paced p = Drive(c.pace, c.changes, c.timerLate);
        ASSERT_FALSE(p.shownAt.empty());
        for (size_t i = 1; i < p.shownAt.size(); ++i)
            EXPECT_GE(p.shownAt[i] - p.shownAt[i - 1], kFrame - 1e-12) << "showings " << i - 1 << " and " << i;
        EXPECT_LE(p.worstWait, kFrame + c.timerLate + 1e-12);
        // No more showings than frames the work lasted, plus the first.
        const double lasted = (c.changes - 1) * c.pace + kFrame + c.timerLate;
        EXPECT_LE(static_cast<double>(p.shownAt.size()), lasted / kFrame + 1.0);
    }
}

TEST(FrameGate, TheFirstChangeAfterAQuietFrameIsShownAtOnce) {
    FrameGate gate(kFrame);
    EXPECT_TRUE(gate.Change(10.0));
    EXPECT_FALSE(gate.Change(10.010));
    EXPECT_FALSE(gate.TakeDue(10.020));  // the frame has not ended
    EXPECT_TRUE(gate.Holding());
    EXPECT_DOUBLE_EQ(gate.Due(), 10.030);
    EXPECT_TRUE(gate.TakeDue(gate.Due()));
    EXPECT_FALSE(gate.TakeDue(10.100));  // nothing held
    EXPECT_TRUE(gate.Change(10.100));    // a quiet frame since: at once
}

TEST(FrameGate, ShownOutsideTheGateOrResetItAndAClockThatWentBack) {
    FrameGate gate(kFrame);
    ASSERT_TRUE(gate.Change(5.0));
    ASSERT_FALSE(gate.Change(5.001));
    gate.Shown(5.002);  // the work's end showed everything
    EXPECT_FALSE(gate.Holding());
    EXPECT_FALSE(gate.Change(5.010));  // a frame from that showing
    gate.Reset();
    EXPECT_FALSE(gate.Holding());
    EXPECT_TRUE(gate.Change(5.011));
    // A clock that goes back shows at once rather than holding for ever.
    EXPECT_TRUE(gate.Change(1.0));
    EXPECT_FALSE(gate.Change(1.001));
    EXPECT_TRUE(gate.TakeDue(0.5));
}

}  // namespace
}  // namespace fw
