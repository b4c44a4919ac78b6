#include "platform/SaveWholeFile.h"

namespace fw {

void SaveWholeFile(IFiles& files, const Text& path, std::string_view bytes) {
    // The folder keeps its backslash: "C:" alone would mean C:'s current folder.
    const size_t slash = path.find_last_of(u"\\/");
    const Text folder = slash == Text::npos ? Text(u".") : path.substr(0, slash + 1);
    const Text temp = files.CreateTempFile(folder);
    try {
        files.WriteAllBytes(temp, bytes);
        files.ReplaceFile(temp, path);
    } catch (...) {
        try {
            files.RemoveFile(temp);
        } catch (...) {
            // The first failure is the one to report.
        }
        throw;
    }
}

}  // namespace fw
