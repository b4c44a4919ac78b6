/*
 * Turns an error number into the system's message without its line ending, or into an empty text
 * when the system has none.
 */
#include "win32/Win32SystemErrorText.h"

#include <windows.h>

namespace fw {
namespace {

Text SystemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the third-from-last pointer argument receives the address of a buffer
    // the system allocates, which LocalFree must release.
    DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    Text text;
    if (n > 0 && buffer) {
        while (n > 0 && (buffer[n - 1] == L'\r' || buffer[n - 1] == L'\n' || buffer[n - 1] == L' '))
            --n;
        text.assign(reinterpret_cast<const char16_t*>(buffer), n);
    }
    LocalFree(buffer);
    return text;
}

}  // namespace

Text Win32SystemErrorText::For(int32_t number) {
    const auto code = static_cast<DWORD>(number);
    Text text = SystemMessage(code);
    // An HRESULT such as 0x80070005 has the Win32 facility and the error bit, so its low word, 5,
    // is looked up instead.
    if (text.empty() && HRESULT_FACILITY(static_cast<HRESULT>(code)) == FACILITY_WIN32 &&
        HRESULT_SEVERITY(static_cast<HRESULT>(code)) == SEVERITY_ERROR)
        text = SystemMessage(HRESULT_CODE(static_cast<HRESULT>(code)));
    return text;
}

}  // namespace fw
