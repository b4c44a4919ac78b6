#include "win32/Win32LanguageServices.h"

#include "win32/Win32Error.h"
#include "win32/WideText.h"

namespace fw {

int32_t Win32LanguageServices::UserInterfaceLanguageId() { return static_cast<int32_t>(GetUserDefaultUILanguage()); }

LibraryHandle Win32LanguageServices::LoadLibraryAsData(const Text& path) {
    // A missing file must not raise the system's "cannot find" box.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryExW(Wide(path), nullptr, kLoadFlags);
    SetErrorMode(oldMode);
    return static_cast<LibraryHandle>(reinterpret_cast<ULONG_PTR>(module));
}

void Win32LanguageServices::FreeLibrary(LibraryHandle library) {
    if (!::FreeLibrary(reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(library)))) RaiseLastError();
}

Text Win32LanguageServices::LanguageName(int32_t languageId) {
    wchar_t buffer[256] = {};
    const DWORD length = VerLanguageNameW(static_cast<DWORD>(languageId), buffer, 256);
    if (length == 0 || length >= 256) return Text();
    // Some versions count the terminating NUL in the length.
    return FromWide(buffer, wcsnlen(buffer, length));
}

}  // namespace fw
