#pragma once
// The process-wide language values. Language discovery owns and sets them;
// the string table and the windows only read them.
#include <cstdint>
#include <vector>

#include "platform/ResourceStrings.h"
#include "platform/Text.h"

namespace fw {

struct LanguageState {
    int32_t languageId = 0;             // the current language (a Windows language id)
    LibraryHandle languageLibrary = 0;  // the loaded language library; 0 = none (own resources)
    std::vector<Text> languageCodes;    // the three-letter codes of the libraries found
    Text languageCode;                  // the code of the loaded library; empty while none is loaded
};

}  // namespace fw
