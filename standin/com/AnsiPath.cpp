/*
 * Converts a wide path to the ANSI code page, or throws when a character would be lost on the way.
 */
#include "com/AnsiPath.h"

#include <windows.h>

#include "platform/AppError.h"
#include "win32/WideText.h"

namespace standin::com {

std::string ToAnsiPath(const std::wstring& path) {
    // A zero length makes the conversion call fail, so an empty path has to return before it.
    if (path.empty()) return {};
    BOOL lossy = FALSE;
    // Without best-fit mapping a character missing from the code page sets lossy and is not
    // silently swapped for a lookalike.
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(),
                                      static_cast<int>(path.size()), nullptr, 0, nullptr, &lossy);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(),
                            static_cast<int>(path.size()), out.data(), n, nullptr, &lossy);
    if (n <= 0 || lossy)
        throw fw::AppError(static_cast<int32_t>(0x80070057U),
                           u"The path cannot be written in the ANSI code page: " +
                               fw::FromWide(path.data(), path.size()));
    return out;
}

}  // namespace standin::com
