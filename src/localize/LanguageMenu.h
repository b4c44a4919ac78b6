#pragma once
// The About window's language menu and the switch its items make.
#include <cstdint>
#include <vector>

#include "localize/Languages.h"
#include "localize/OpenWindows.h"
#include "localize/StringTable.h"

namespace fw {

struct LanguageMenuItem {
    Text caption;
    Text tag;  // a language identifier in decimal
};

// One item per discovered code, captioned with the platform's name of its
// language and tagged " <identifier>". At most one library found gives the
// single item "no languages loaded", tagged "1033".
std::vector<LanguageMenuItem> LanguageMenuItems(Languages& languages, StringTable& strings);

// The numeric value of a language menu item's tag: leading blanks skipped,
// then the decimal digits; 0 for a tag without digits.
int32_t LanguageIdFromTag(TextView tag);

// Makes the language current (0: the user's default), reloads, and applies
// it to every open window. Failures are ignored.
void SwitchLanguage(int32_t languageId, LanguageState& state, Languages& languages, const OpenWindows& windows);

}  // namespace fw
