#pragma once
// The two conversions between Windows language identifiers and the
// three-letter codes that name the language libraries (Ferrowind_DEU.dll).
#include <cstdint>
#include <span>

#include "platform/Text.h"

namespace fw {

struct LanguageCode {
    TextView code;
    int32_t id;
};

// One row per code, in the order of the table; each id appears once.
std::span<const LanguageCode> LanguageCodeTable();

// "ENU" for 0 and 1033; "ERROR" for an identifier the table lacks.
Text LanguageCodeFromID(int16_t id);

// Exact comparison, so only upper-case codes match; 1033 for any other code.
int32_t LanguageIDFromCode(TextView code);

}  // namespace fw
