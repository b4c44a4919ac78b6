#pragma once
// The add's and the runs' progress on the console: a line on standard error
// at most once a second, the first a second after the work began, never
// after its last item, with the rate the window's status line shows
// (ProgressEstimate). Nothing when standard error is no console.
#include <atomic>
#include <optional>

#include "console/ConsoleBoxes.h"
#include "core/Progress.h"
#include "core/ProgressEstimate.h"

namespace fw::console {

// "10% (20 of 200), 20 rows per second"; none without a total or once done.
std::optional<Text> ProgressLine(int64_t done, int64_t total, const ProgressFigures& figures);

class ConsoleProgress : public IProgress {
public:
    ConsoleProgress(IConsole& console, IClock& clock, const std::atomic<bool>& stop)
        : console_(console), stop_(stop), estimate_(clock) {}

    // A request made before the work began still stops it: the console has
    // no earlier work whose request must be forgotten.
    void Begin(WorkKind kind, int64_t total) override;
    void Step(const ProgressStep& step) override;
    bool StopRequested() override;
    void End(const WorkSummary&) override {}

private:
    IConsole& console_;
    const std::atomic<bool>& stop_;
    ProgressEstimate estimate_;
    double lastLineAt_ = 0;
    bool stopped_ = false;
};

}  // namespace fw::console
