/*
 * Picks the wording of the question from the run's kind, the lamp choice and singular or plural,
 * then fills in the counts.
 */
#include "operations/RunQuestion.h"

#include "localize/FerrowindResCONST.h"
#include "selection/CountsText.h"
#include "selection/CsvReport.h"

namespace fw {

Text RunQuestion(RunKind kind, const GridCounts& c, bool lampsOff, StringTable& strings) {
    const bool one = c.ticked == 1;
    int32_t id;
    // Tested first, so lampsOff has no effect on a resync's question.
    if (kind == RunKind::Resync) {
        id = one ? IDS_ASK_RESYNC_ONE : IDS_ASK_RESYNC;
    } else if (lampsOff) {
        id = one ? IDS_ASK_LOG_OUT_LAMPS_ONE : IDS_ASK_LOG_OUT_LAMPS;
    } else {
        id = one ? IDS_ASK_LOG_OUT_ONE : IDS_ASK_LOG_OUT;
    }
    Text text = FillIn(strings.Load(id), {GroupedNumber(c.ticked, strings)});
    if (c.tickedNotShown > 0) {
        // Has its own singular: 5 ticked with 1 hidden joins the plural question to the singular
        // note.
        const int32_t hidden = c.tickedNotShown == 1 ? IDS_ASK_NOT_SHOWN_ONE : IDS_ASK_NOT_SHOWN;
        text += FillIn(strings.Load(hidden), {GroupedNumber(c.tickedNotShown, strings)});
    }
    return text;
}

}  // namespace fw
