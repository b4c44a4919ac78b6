/*
 * Runs the file-open dialog and falls back to the current path whenever no usable name comes out
 * of it.
 */
#include "selection/BrowseForCsv.h"

#include "localize/FerrowindResCONST.h"

namespace fw {
namespace {

constexpr size_t kMinChosenNameChars = 4;

}  // namespace

Text BrowseForCsv(const Text& currentPath, IFileOpenDialog& dialog, StringTable& strings) {
    try {
        const FileOpenRequest request{
            .initialFolder = u"c:\\",
            .title = strings.Load(IDS_SELECT_CSV_FILE),
            .fileName = currentPath,
            .filter = u"All Files | *.*",
            .filterIndex = 1,
            .flags = kOfnHideReadOnly,
        };
        const std::optional<Text> chosen = dialog.ShowOpen(request);
        // The test for a result comes first because size() needs one; "c:\" has 3 characters and
        // is turned down, "c:\a" has 4 and passes.
        if (!chosen || chosen->size() < kMinChosenNameChars) return currentPath;
        return *chosen;
    } catch (const std::exception&) {
        return currentPath;
    }
}

}  // namespace fw
