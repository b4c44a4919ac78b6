#pragma once
// The fixed English words that say what became of a subscriber, for scripts:
// the console's result lines and the run records write the same words.
#include <optional>

#include "platform/Text.h"
#include "selection/GridModel.h"

namespace fw {

enum class Outcome { Done, Failed, NotFound, Skipped, Stopped, WhatIf };

struct OutcomeWord {
    Outcome outcome;
    const char16_t* word;  // never translated: scripts test it
};
inline constexpr OutcomeWord kOutcomeWords[] = {
    {Outcome::Done, u"Done"},         {Outcome::Failed, u"Failed"},   {Outcome::NotFound, u"NotFound"},
    {Outcome::Skipped, u"Skipped"},   {Outcome::Stopped, u"Stopped"}, {Outcome::WhatIf, u"WhatIf"},
};

// A ticked row's outcome from the result the run recorded; a row the run
// never reached (it was stopped) has none.
Outcome OutcomeOf(RowResult result);
const char16_t* WordOf(Outcome outcome);
// The word's outcome, in any letter case; none for another word.
std::optional<Outcome> OutcomeNamed(TextView word);

}  // namespace fw
