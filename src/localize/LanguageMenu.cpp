#include "localize/LanguageMenu.h"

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

void SwitchLanguage(TextView tag, LanguageState& state, Languages& languages, const OpenWindows& windows) {
    state.languageId = LanguageIdFromTag(tag);
    try {
        languages.InitializeLanguages();
    } catch (...) {
        // It reports its own failures; the windows are still brought up to date.
    }
    windows.ReapplyLanguage();
}

}  // namespace fw
