#pragma once
// Paints by time, not by change. Long work changes the window's rows, bar
// and status line once per subscriber: many times a frame when the server is
// quick, a few times a frame when it is slow. Each change shown at once is a
// paint (dear under Wine), so the window's cost would follow the server's
// pace. A gate says when a change may be shown: the first after a quiet
// frame at once, later ones held until a frame has passed since the last
// showing, when everything held is shown together. Whoever is told to hold
// asks again at Due() (a timer), so the last change is always shown.
#include <optional>

namespace fw {

// At most this many showings a second: a display's smooth motion for a bar,
// and well under what a person notices for a row or a count.
inline constexpr double kFrameSeconds = 1.0 / 30;

class FrameGate {
public:
    explicit FrameGate(double frameSeconds = kFrameSeconds) : frame_(frameSeconds) {}

    // A change at `now`: true when it is to be shown now (it then counts as
    // shown); false when it is held for the frame's end.
    bool Change(double now);
    // Asked at the frame's end (or later): true when something held is due
    // at `now` (it then counts as shown).
    bool TakeDue(double now);
    // Something held, not yet shown.
    bool Holding() const { return holding_; }
    // When what is held falls due, on the same clock as `now`.
    double Due() const { return shownAt_ ? *shownAt_ + frame_ : 0; }
    // Shown outside the gate (the work's end shows everything): nothing is
    // held, and the next change waits for a frame from now.
    void Shown(double now);
    // Forgets the last showing: the next change is shown at once.
    void Reset();

private:
    double frame_;
    std::optional<double> shownAt_;
    bool holding_ = false;
};

}  // namespace fw
