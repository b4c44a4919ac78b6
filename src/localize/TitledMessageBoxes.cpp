/*
 * Swaps the placeholder caption for a title looked up afresh at each box, then hands the box to
 * the wrapped implementation.
 */
#include "localize/TitledMessageBoxes.h"

#include <algorithm>

#include "localize/FerrowindResCONST.h"

namespace fw {

Text ProgramTitle(IResourceStrings& resources, LibraryHandle languageLibrary) {
    try {
        constexpr int kUnits = 256;
        char16_t buffer[kUnits];
        const int count = resources.LoadText(languageLibrary, IDS_PROGRAM_TITLE, buffer, kUnits);
        // Capped one below the buffer size: a count of 300 yields 255 units, and zero falls
        // through.
        if (count > 0) return Text(buffer, static_cast<size_t>(std::min(count, kUnits - 1)));
    } catch (...) {
    }
    try {
        Text title = resources.BuiltInString(IDS_PROGRAM_TITLE);
        if (!title.empty()) return title;
    } catch (...) {
    }
    return kProgramTitle;
}

MsgResult TitledMessageBoxes::Show(TextView text, TextView caption, MsgButtons buttons) {
    // Matched by content, so an equal caption from any caller is replaced too.
    if (caption != TextView(kProgramTitle)) return boxes_.Show(text, caption, buttons);
    return boxes_.Show(text, ProgramTitle(resources_, languageLibrary_), buttons);
}

}  // namespace fw
