#pragma once
// Where the help page lies: "Ferrowind.htm" in the program's folder, and
// beside it one page per language library, named with the library's code
// ("Ferrowind_DEU.htm" beside "Ferrowind_DEU.dll").
#include <vector>

#include "platform/Text.h"

namespace fw {

inline constexpr char16_t kHelpFileName[] = u"Ferrowind.htm";

// The page of the language whose library is loaded (`languageCode`, empty
// when none is): its own page when `folderFiles` (the names in the program's
// folder) hold it, else the English page.
inline Text HelpFileNameFor(TextView languageCode, const std::vector<Text>& folderFiles) {
    if (languageCode.empty()) return kHelpFileName;
    const Text own = u"Ferrowind_" + Text(languageCode) + u".htm";
    for (const Text& name : folderFiles)
        if (EqualsNoCase(name, own)) return own;
    return kHelpFileName;
}

// The file's path, the folder as the platform reports it (no trailing
// backslash).
inline Text HelpFilePath(TextView programFolder, TextView fileName = kHelpFileName) {
    return Text(programFolder) + u"\\" + Text(fileName);
}

// The address the help window's browser is sent to:
// file://C:\Tools\Ferrowind\Ferrowind.htm, backslashes kept.
inline Text HelpAddress(TextView programFolder, TextView fileName = kHelpFileName) {
    return u"file://" + HelpFilePath(programFolder, fileName);
}

}  // namespace fw
