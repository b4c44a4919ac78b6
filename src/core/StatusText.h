#pragma once
// The status line of long work, in the current language: during the work,
// done of total, the rate, the time left, the alias worked on and the
// failures so far (each part only when there is something to say); after
// it, what it came to and how long it took.
#include "core/Progress.h"
#include "core/ProgressEstimate.h"
#include "localize/StringTable.h"

namespace fw {

Text ProgressStatusText(WorkKind kind, const ProgressStep& step, const ProgressFigures& figures,
                        StringTable& strings);
Text SummaryStatusText(const WorkSummary& summary, StringTable& strings);
// "42 s", "3 min 07 s", "2 h 05 min": whole seconds, rounded up, so the
// last second left shows as 1 s and not 0.
Text DurationText(double seconds, StringTable& strings);

}  // namespace fw
