#pragma once
// Text as the platform's widget and COM layers hold it: UTF-16 code units.
// Identifier texts may carry any 16-bit unit (unpaired surrogates included),
// so the core never assumes well-formed UTF-16.
#include <cstdint>
#include <string>
#include <string_view>

namespace fw {

using Text = std::u16string;
using TextView = std::u16string_view;

// UTF-8 <-> UTF-16 for literals, fixtures and test output. Ill-formed input
// becomes U+FFFD; unpaired surrogates are encoded as their 3-byte forms.
Text FromUtf8(std::string_view utf8);
std::string ToUtf8(TextView text);

// Blanks only (U+0020), as the tool's trim rules say; tabs are kept.
Text TrimBlanks(TextView text);

// Comparison without regard to letter case: every letter of the Basic
// Multilingual Plane with a one-to-one lowercase form folds to it (Latin,
// Greek, Cyrillic, Armenian, fullwidth...). The one folding of the program:
// identifier texts, aliases, keys and markers all use it.
char16_t FoldCase(char16_t c);
bool EqualsNoCase(TextView a, TextView b);
bool ContainsNoCase(TextView haystack, TextView needle);
Text FoldCase(TextView text);

Text ToDecimal(int64_t value);

}  // namespace fw
