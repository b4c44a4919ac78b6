#pragma once
// The About window's language menu and the switch its items make.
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

// Makes the tag's language current, reloads, and re-applies fonts and
// captions to every open window. Failures are ignored.
void SwitchLanguage(TextView tag, LanguageState& state, Languages& languages, const OpenWindows& windows);

}  // namespace fw
