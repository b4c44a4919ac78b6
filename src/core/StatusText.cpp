/*
 * Composes the status line's text from string table templates, both while work goes on and once it
 * has ended. The progress line starts with the counts for the kind of work, then gains those parts
 * that have something to tell, in a fixed order. Both lines share the same grouping of counts and
 * the same wording of durations.
 */
#include "core/StatusText.h"

#include <cmath>

#include "core/GroupedNumber.h"
#include "localize/FerrowindResCONST.h"

namespace fw {
namespace {

// Between two parts of the line; the same in every language.
constexpr char16_t kSeparator[] = u"   ";

// Pads the smaller unit, so that 5 becomes 05; meant for values from 0 to 99.
Text TwoDigits(int64_t value) { return (value < 10 ? u"0" : u"") + ToDecimal(value); }

}  // namespace

namespace {

// Counts grouped as the counts beside the grid are.
Text Count(StringTable& strings, int64_t value) { return GroupedNumber(value, strings); }

}  // namespace

Text DurationText(double seconds, StringTable& strings) {
    // Rounds up, so a fraction of a second left still shows as 1 and not 0. The unit is chosen
    // after rounding: 59.2 becomes 60 and shows as 1 minute 00. Negative input counts as 0.
    const int64_t whole = seconds > 0 ? static_cast<int64_t>(std::ceil(seconds)) : 0;
    if (whole < 60) return FillIn(strings.Load(IDS_DURATION_SECONDS), {ToDecimal(whole)});
    if (whole < 3600)
        return FillIn(strings.Load(IDS_DURATION_MINUTES), {ToDecimal(whole / 60), TwoDigits(whole % 60)});
    // Hours drop the seconds: 3725 gives 1, and 125 / 60 gives 02.
    return FillIn(strings.Load(IDS_DURATION_HOURS), {ToDecimal(whole / 3600), TwoDigits(whole % 3600 / 60)});
}

Text ProgressStatusText(WorkKind kind, const ProgressStep& step, const ProgressFigures& figures,
                        StringTable& strings) {
    Text line;
    switch (kind) {
        case WorkKind::Add:
            // A total of 0 means it is unknown, so a template without a total is used, with two
            // values instead of three.
            line = step.total > 0 ? FillIn(strings.Load(IDS_STATUS_ADDING),
                                           {Count(strings, step.done), Count(strings, step.total), Count(strings, step.added)})
                                  : FillIn(strings.Load(IDS_STATUS_ADDING_WALKED), {Count(strings, step.done), Count(strings, step.added)});
            break;
        case WorkKind::Logout:
            line = FillIn(strings.Load(IDS_STATUS_LOGGING_OUT), {Count(strings, step.done), Count(strings, step.total)});
            break;
        case WorkKind::Resync:
            line = FillIn(strings.Load(IDS_STATUS_RESYNCING), {Count(strings, step.done), Count(strings, step.total)});
            break;
    }
    // An unset figure leaves out its whole part, separator included, so early lines show counts
    // without a rate.
    if (figures.ratePerSecond)
        line += kSeparator + FillIn(strings.Load(IDS_STATUS_RATE), {Count(strings, std::llround(*figures.ratePerSecond))});
    if (figures.secondsLeft)
        line += kSeparator + FillIn(strings.Load(IDS_STATUS_TIME_LEFT), {DurationText(*figures.secondsLeft, strings)});
    // A single subscriber in flight is the ordinary case and adds nothing to the line.
    if (step.inFlight > 1)
        line += kSeparator + FillIn(strings.Load(IDS_STATUS_IN_FLIGHT), {Count(strings, step.inFlight)});
    // The alias is copied into the line, since the view is valid during the call only.
    if (!step.item.empty()) line += kSeparator + Text(step.item);
    if (step.failures > 0) line += kSeparator + FillIn(strings.Load(IDS_STATUS_FAILURES), {Count(strings, step.failures)});
    return line;
}

Text SummaryStatusText(const WorkSummary& s, StringTable& strings) {
    const Text took = DurationText(s.seconds, strings);
    if (s.kind == WorkKind::Add)
        return FillIn(strings.Load(s.stopped ? IDS_STATUS_ADD_STOPPED : IDS_STATUS_ADD_DONE),
                      {Count(strings, s.added), Count(strings, s.done), took});
    // Rows not found and rows skipped are shown as one number: 2 and 3 give 5. The order of the
    // values must match the placeholders in both templates.
    return FillIn(strings.Load(s.stopped ? IDS_STATUS_RUN_STOPPED : IDS_STATUS_RUN_DONE),
                  {Count(strings, s.done), Count(strings, s.failed), Count(strings, s.notFound + s.skipped), took, Count(strings, s.notReached)});
}

}  // namespace fw
