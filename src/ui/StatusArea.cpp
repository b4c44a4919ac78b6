/*
 * Turns the progress calls of long work into a moving bar, a status line, a Stop button and the
 * taskbar button's state. Attach supplies the window handles, so it comes first. Begin resets what
 * earlier work left, Step stores the newest figures in last_, and End puts the summary in the
 * line's place. A Step that finds the frame over and the owner's timer both lead to ShowFrame,
 * which draws from last_, so steps skipped in between lose nothing. ShowLine runs less often and
 * also tells the taskbar.
 */
#include "ui/StatusArea.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "core/StatusText.h"
#include "localize/FerrowindResCONST.h"
#include "ui/Controls.h"

namespace fw::ui {
namespace {

// The bar's range is an int; a longer walk is shown in proportion.
int BarValue(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, 0, INT_MAX)); }

}  // namespace

void StatusArea::Attach(const Parts& parts, std::function<void()> onStopShown) {
    parts_ = parts;
    onStopShown_ = std::move(onStopShown);
    bar_.Attach(parts.bar, parts.owner);
    taskbar_.Attach(parts.owner);
}

void StatusArea::Begin(WorkKind kind, int64_t total) {
    kind_ = kind;
    working_ = true;
    stopRequested_ = false;
    summary_.reset();
    noteId_ = 0;
    last_ = {.total = total};
    lastItem_.clear();
    lineShownAt_.reset();
    frame_.Reset();
    EndFrameTimer();
    estimate_.Begin();
    // Forgets the previous range, so SetRange sets the maximum even when this work has the same
    // total as the last.
    barTotal_ = -1;
    bar_.SetMin(0);
    bar_.SetValue(0);
    SetRange(total);
    bar_.Repaint();
    ShowStop(true);
    ShowLine();
}

void StatusArea::SetRange(int64_t total) {
    if (total == barTotal_) return;
    barTotal_ = total;
    // An unknown total leaves the bar empty until the walk can tell.
    bar_.SetMax(BarValue(std::max<int64_t>(total, 1)));
}

void StatusArea::Step(const ProgressStep& step) {
    last_ = step;
    last_.item = TextView();  // valid during the call only
    const double now = clock_.MonotonicSeconds();
    if (frame_.Change(now)) {
        ShowFrame(now, step.item);
        return;
    }
    if (!frameTimerSet_ && parts_.owner) {
        const auto ms = static_cast<UINT>(kFrameSeconds * 1000.0 + 0.5);
        frameTimerSet_ = SetTimer(parts_.owner, frameTimerId_, ms, nullptr) != 0;
        if (!frameTimerSet_) ShowFrame(now, step.item);  // no timer: now rather than perhaps never
    }
}

void StatusArea::ShowFrame(double now, TextView item) {
    ShowBar();
    // After a line shown at 10.0 s, a frame at 10.125 s moves the bar only; one at 10.25 s writes
    // the line too.
    if (lineShownAt_ && now - *lineShownAt_ < kTextIntervalSeconds) return;
    if (!item.empty()) lastItem_ = item;
    ShowLine();
}

bool StatusArea::OnTimer(UINT_PTR id) {
    if (bar_.OnTimer(id)) return true;
    if (id != frameTimerId_) return false;
    const double now = clock_.MonotonicSeconds();
    if (frame_.TakeDue(now)) {
        EndFrameTimer();
        if (working_) ShowFrame(now, TextView());
    } else if (!frame_.Holding()) {
        // Nothing is held any more, so the timer stops; while a step is held but not yet due, it
        // stays set and fires again.
        EndFrameTimer();
    }
    return true;
}

void StatusArea::EndFrameTimer() {
    if (!frameTimerSet_) return;
    KillTimer(parts_.owner, frameTimerId_);
    frameTimerSet_ = false;
}

void StatusArea::ShowBar() {
    SetRange(last_.total);
    bar_.SetValue(BarValue(last_.done));
    bar_.Repaint();
}

void StatusArea::ShowLine() {
    lineShownAt_ = clock_.MonotonicSeconds();
    ProgressStep step = last_;
    step.item = lastItem_;
    const ProgressFigures figures = estimate_.Update(step.done, step.total);
    Text line = ProgressStatusText(kind_, step, figures, strings_);
    if (stopRequested_) line = strings_.Load(IDS_STATUS_STOPPING) + u"   " + line;
    ShowText(line);
    taskbar_.Show(step.done, step.total, step.failures > 0);
}

void StatusArea::End(const WorkSummary& summary) {
    working_ = false;
    // A held step needs no frame of its own: last_ already has its figures, and ShowBar draws them
    // below.
    frame_.Reset();
    EndFrameTimer();
    ShowBar();  // where the last steps left it
    summary_ = summary;
    ShowStop(false);
    taskbar_.Clear();
    ShowText(SummaryStatusText(summary, strings_));
}

void StatusArea::RequestStop() {
    if (!working_ || stopRequested_) return;
    stopRequested_ = true;
    Control(parts_.stop).Enable(false);  // taken: the work ends after the current subscriber
    ShowLine();
}

void StatusArea::EmptyBar() {
    // Makes the next ShowBar set the real range again: during work with a total of 500, 500
    // differs from -1 and replaces the maximum of 1.
    barTotal_ = -1;
    bar_.SetMin(0);
    bar_.SetValue(0);
    bar_.SetMax(1);
    bar_.Repaint();
}

void StatusArea::Clear() {
    EmptyBar();
    if (working_) return;
    summary_.reset();
    taskbar_.Clear();
    ShowText(Text());
}

void StatusArea::ApplyLanguage() {
    if (working_)
        ShowLine();
    else if (summary_)
        ShowText(SummaryStatusText(*summary_, strings_) +
                 (noteId_ != 0 ? u"  " + strings_.Load(noteId_) + noteDetail_ : Text()));
}

void StatusArea::AddNote(int32_t stringId, const Text& detail) {
    // Kept as an id, so that ApplyLanguage can load the words again in another language; the
    // detail is appended as given.
    noteId_ = stringId;
    noteDetail_ = detail;
    ApplyLanguage();
}

void StatusArea::ShowStop(bool on) {
    const Control stop(parts_.stop);
    stop.Enable(on);
    stop.Show(on);
    if (onStopShown_) onStopShown_();
}

void StatusArea::ShowText(const Text& text) { Control(parts_.text).SetText(text); }

}  // namespace fw::ui
