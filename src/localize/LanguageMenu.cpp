/*
 * Builds the language menu and makes the switch: LanguageIdFromTag turns an item's tag back into
 * the number that SwitchLanguage takes.
 */
#include "localize/LanguageMenu.h"

#include <limits>

#include "localize/FerrowindResCONST.h"
#include "localize/LanguageCodes.h"

namespace fw {

std::vector<LanguageMenuItem> LanguageMenuItems(Languages& languages, StringTable& strings) {
    const std::vector<Text>& codes = languages.State().languageCodes;
    if (codes.size() <= 1) return {{strings.Load(IDS_NO_LANGUAGES), u"1033"}};
    std::vector<LanguageMenuItem> items;
    for (const Text& code : codes)
        items.push_back({languages.GetLanguageNameFromCode(code), u" " + ToDecimal(LanguageIDFromCode(code))});
    return items;
}

int32_t LanguageIdFromTag(TextView tag) {
    size_t i = 0;
    while (i < tag.size() && tag[i] == u' ') ++i;
    int64_t value = 0;
    for (; i < tag.size() && tag[i] >= u'0' && tag[i] <= u'9'; ++i) {
        value = value * 10 + (tag[i] - u'0');
        // Testing after each digit keeps value below 22 billion, so the int64_t cannot overflow
        // however long the tag is.
        if (value > std::numeric_limits<int32_t>::max()) return 0;  // no identifier is that wide
    }
    return static_cast<int32_t>(value);
}

void SwitchLanguage(int32_t languageId, LanguageState& state, Languages& languages, const OpenWindows& windows) {
    // This must come first: InitializeLanguages chooses the library by the identifier in its state
    // and replaces 0 there with the user's language.
    state.languageId = languageId;
    try {
        languages.InitializeLanguages();
    } catch (...) {
        // It reports its own failures; the windows are still brought up to date.
    }
    windows.ApplyLanguageToAll();
}

}  // namespace fw
