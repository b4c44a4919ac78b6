#pragma once
// The main window's progress bar as a run drives it. A run steps the bar once
// per row, and every value the control is told repaints the whole bar, a dear
// paint under Wine. So the control is told only values it would draw
// differently, and not more often than a display shows frames; the range's
// ends at once, a value held back by a timer of the owner window, which
// hands the timer's message to OnTimer.
#include <windows.h>

namespace fw::ui {

class ThrottledProgressBar {
public:
    // One frame of a 60 Hz display.
    static constexpr UINT kFrameMs = 16;

    explicit ThrottledProgressBar(UINT_PTR timerId) : timerId_(timerId) {}
    void Attach(HWND bar, HWND owner) {
        bar_ = bar;
        owner_ = owner;
    }
    HWND Hwnd() const { return bar_; }

    // The range is set one end at a time, as the run does it.
    void SetMin(int value);
    void SetMax(int value);
    void SetValue(int value);
    // Paints the bar now when it was told a new value since the last time.
    void Repaint();
    // The owner's WM_TIMER; false for another timer.
    bool OnTimer(UINT_PTR id);

private:
    void SetRange();
    void Tell();

    UINT_PTR timerId_;
    HWND bar_ = nullptr;
    HWND owner_ = nullptr;
    int min_ = 0;
    int max_ = 100;
    int value_ = 0;
    int shown_ = 0;  // the value the control itself holds
    ULONGLONG toldAt_ = 0;
    bool timerSet_ = false;
    bool toldSinceRepaint_ = false;
};

}  // namespace fw::ui
