#pragma once
// The main window's status area: the progress bar, Stop, the status line
// under the bar and the taskbar button, driven by long work (the add
// command, the runs) through IProgress. Step comes once per subscriber and
// stays cheap: the bar follows at most once a frame (FrameGate: a step that
// comes sooner is held until the frame ends, by the next step or a timer),
// and is told only what it would draw differently (see ThrottledProgressBar);
// the line and the taskbar button a few times a second. After the work the line says what it came to until the grid
// changes or the next work begins.
#include <windows.h>

#include <functional>
#include <optional>

#include "core/FrameGate.h"
#include "core/Progress.h"
#include "core/ProgressEstimate.h"
#include "localize/StringTable.h"
#include "ui/TaskbarProgress.h"
#include "ui/ThrottledProgressBar.h"

namespace fw::ui {

class StatusArea : public IProgress {
public:
    // How often the status line and the taskbar button follow the work.
    static constexpr double kTextIntervalSeconds = 0.25;

    struct Parts {
        HWND owner;  // receives the bar's timer
        HWND bar;
        HWND stop;
        HWND text;
    };

    // `frameTimerId`: the owner's timer that ends a frame with a step held.
    StatusArea(UINT_PTR barTimerId, UINT_PTR frameTimerId, IClock& clock, StringTable& strings)
        : bar_(barTimerId), frameTimerId_(frameTimerId), clock_(clock), strings_(strings), estimate_(clock) {}
    // onStopShown: Stop was shown or hidden, so the bar's place changes.
    void Attach(const Parts& parts, std::function<void()> onStopShown);

    HWND BarHwnd() const { return bar_.Hwnd(); }
    // True for a message of the shell's that the area has taken.
    bool OnShellMessage(UINT message) { return taskbar_.OnMessage(message); }
    // Work in progress: Stop is offered.
    bool Working() const { return working_; }
    // Stop or Esc: taken when work is in progress; the work ends before its
    // next item.
    void RequestStop();
    // The grid changed (rows added): the bar emptied.
    void EmptyBar();
    // The grid was cleared: the bar emptied, the previous work's line gone.
    void Clear();
    // The line again in the current language.
    void ApplyLanguage();
    // A note after the work's summary (the run's record could not be
    // written), until the next work begins.
    void AddNote(int32_t stringId, const Text& detail);
    // The owner's WM_TIMER; false for another timer.
    bool OnTimer(UINT_PTR id);

    // IProgress
    void Begin(WorkKind kind, int64_t total) override;
    void Step(const ProgressStep& step) override;
    bool StopRequested() override { return stopRequested_; }
    void End(const WorkSummary& summary) override;

private:
    void ShowStop(bool on);
    void SetRange(int64_t total);
    void ShowText(const Text& text);
    void ShowLine();
    void ShowBar();
    // The bar, and the line when its interval has passed; `item`: the
    // alias of the step shown, none for a frame the timer ends.
    void ShowFrame(double now, TextView item);
    void EndFrameTimer();

    ThrottledProgressBar bar_;
    UINT_PTR frameTimerId_;
    FrameGate frame_;
    bool frameTimerSet_ = false;
    IClock& clock_;
    StringTable& strings_;
    ProgressEstimate estimate_;
    Parts parts_{};
    std::function<void()> onStopShown_;
    TaskbarProgress taskbar_;

    bool working_ = false;
    bool stopRequested_ = false;
    WorkKind kind_ = WorkKind::Add;
    int64_t barTotal_ = -1;  // the total the bar's range was set for
    // The last step, kept for the line (the alias copied only when shown).
    ProgressStep last_;
    Text lastItem_;
    std::optional<double> lineShownAt_;
    std::optional<WorkSummary> summary_;  // after the work, until cleared
    int32_t noteId_ = 0;                  // 0: no note
    Text noteDetail_;
};

}  // namespace fw::ui
