#include "core/FrameGate.h"

namespace fw {

bool FrameGate::Change(double now) {
    // A clock that went back (it should not) shows at once rather than
    // holding for ever.
    if (!shownAt_ || now >= Due() || now < *shownAt_) {
        Shown(now);
        return true;
    }
    holding_ = true;
    return false;
}

bool FrameGate::TakeDue(double now) {
    if (!holding_) return false;
    if (shownAt_ && now < Due() && now >= *shownAt_) return false;
    Shown(now);
    return true;
}

void FrameGate::Shown(double now) {
    shownAt_ = now;
    holding_ = false;
}

void FrameGate::Reset() {
    shownAt_.reset();
    holding_ = false;
}

}  // namespace fw
