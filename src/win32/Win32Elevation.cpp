/*
 * Asks the process's own access token whether it is elevated. A token that cannot be opened or
 * queried counts as not elevated, so callers get false rather than an error.
 */
#include "win32/Win32Elevation.h"

#include <windows.h>

#include "win32/UniqueHandle.h"

namespace fw {

bool RunsElevated() {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return false;
    const UniqueHandle token(raw);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    return GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size) &&
           elevation.TokenIsElevated != 0;
}

}  // namespace fw
