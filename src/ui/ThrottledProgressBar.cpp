#include "ui/ThrottledProgressBar.h"

#include <algorithm>

#include "ui/Controls.h"
#include "ui/layout/ProgressFill.h"

namespace fw::ui {

void ThrottledProgressBar::SetMin(int value) {
    min_ = value;
    SetRange();
}

void ThrottledProgressBar::SetMax(int value) {
    max_ = value;
    SetRange();
}

void ThrottledProgressBar::SetRange() {
    const ProgressBar bar(bar_);
    if (shown_ != value_) bar.SetPos(value_);
    bar.SetRange(min_, max_);
    value_ = shown_ = bar.Pos();  // as the control keeps it within the range
}

void ThrottledProgressBar::SetValue(int value) {
    const int next = min_ <= max_ ? std::clamp(value, min_, max_) : value;
    value_ = next;
    RECT client{};
    GetClientRect(bar_, &client);
    if (!ProgressFillMoves(shown_, next, min_, max_, client.right - client.left)) return;
    const bool end = next == min_ || next == max_;
    if (!end && GetTickCount64() - toldAt_ < kFrameMs) {
        if (!timerSet_) timerSet_ = SetTimer(owner_, timerId_, kFrameMs, nullptr) != 0;
        if (timerSet_) return;
    }
    Tell();
}

void ThrottledProgressBar::Tell() {
    const ProgressBar bar(bar_);
    bar.SetPos(value_);
    value_ = shown_ = bar.Pos();
    toldAt_ = GetTickCount64();
    toldSinceRepaint_ = true;
}

bool ThrottledProgressBar::OnTimer(UINT_PTR id) {
    if (id != timerId_) return false;
    KillTimer(owner_, timerId_);
    timerSet_ = false;
    if (shown_ != value_) Tell();
    return true;
}

// Only a bar told a new value has something new to paint; anything else
// that needs painting is painted at the next pass of the message pump, which
// the run's next log line makes.
void ThrottledProgressBar::Repaint() {
    if (!toldSinceRepaint_) return;
    toldSinceRepaint_ = false;
    UpdateWindow(bar_);
}

}  // namespace fw::ui
