/*
 * Turns work steps into progress lines on standard error and hands a stop request on to the work.
 * Begin comes before the steps, since the seconds between lines are counted from it.
 */
#include "console/ConsoleProgress.h"

#include <cmath>

namespace fw::console {

std::optional<Text> ProgressLine(int64_t done, int64_t total, const ProgressFigures& figures) {
    if (total <= 0 || done >= total) return std::nullopt;
    // Before the estimate is steady, the rate since the start.
    const double rate = figures.ratePerSecond.value_or(
        figures.elapsedSeconds > 0 ? static_cast<double>(done) / figures.elapsedSeconds : 0.0);
    // Rounded down, so 199 of 200 reads 99% and not 100% while a row is still to come.
    const int64_t percent = static_cast<int64_t>(std::floor(100.0 * static_cast<double>(done) / static_cast<double>(total)));
    return ToDecimal(percent) + u"% (" + ToDecimal(done) + u" of " + ToDecimal(total) + u"), " +
           ToDecimal(static_cast<int64_t>(std::llround(rate))) + u" rows per second";
}

void ConsoleProgress::Begin(WorkKind, int64_t) {
    estimate_.Begin();
    lastLineAt_ = 0;
}

void ConsoleProgress::Step(const ProgressStep& step) {
    if (!console_.ErrIsConsole()) return;
    const ProgressFigures figures = estimate_.Update(step.done, step.total);
    if (figures.elapsedSeconds - lastLineAt_ < 1.0) return;
    if (std::optional<Text> line = ProgressLine(step.done, step.total, figures)) {
        // Moved only when a line is written, so silent steps do not push the next line back.
        lastLineAt_ = figures.elapsedSeconds;
        console_.Err(*line + u"\r\n");
    }
}

bool ConsoleProgress::StopRequested() {
    // Once seen, the request holds, even across a later Begin.
    if (stop_.load()) stopped_ = true;
    return stopped_;
}

}  // namespace fw::console
