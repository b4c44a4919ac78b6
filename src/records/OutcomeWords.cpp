/*
 * Maps run results to outcomes, and outcomes to script words and back, with both word lookups
 * sharing kOutcomeWords.
 */
#include "records/OutcomeWords.h"

namespace fw {

Outcome OutcomeOf(RowResult result) {
    switch (result) {
        case RowResult::Done:
        case RowResult::DoneLampOff: return Outcome::Done;
        case RowResult::NotFound: return Outcome::NotFound;
        case RowResult::NotSubscriber: return Outcome::Skipped;
        case RowResult::Failed: return Outcome::Failed;
        // No result was recorded, so the row leaves the switch and counts as Stopped.
        case RowResult::None: break;
    }
    return Outcome::Stopped;
}

const char16_t* WordOf(Outcome outcome) {
    for (const OutcomeWord& w : kOutcomeWords)
        if (w.outcome == outcome) return w.word;
    return u"";
}

std::optional<Outcome> OutcomeNamed(TextView word) {
    for (const OutcomeWord& w : kOutcomeWords)
        if (EqualsNoCase(word, w.word)) return w.outcome;
    return std::nullopt;
}

}  // namespace fw
