#pragma once
// Access keys as the captions of the string table mark them: '&' before the
// key's character ("E&xit"), "&&" for a literal '&'. The translators choose
// the key of each caption, so the table of every language carries its own.
#include <optional>

#include "platform/Text.h"

namespace fw {

// The marked character, case-folded (keys are pressed without regard to
// case); nullopt for a caption without a marker.
std::optional<char16_t> AccessKeyOf(TextView caption);

// The caption as it reads: the markers gone, "&&" shown as '&'. What a
// screen reader says and what a person compares.
Text WithoutAccessKey(TextView caption);

}  // namespace fw
