#include "win32/Win32Error.h"

#include "win32/WideText.h"

namespace fw {

AppError Win32ErrorToAppError(DWORD code) {
    // A failing call that leaves no error code still has to fail.
    const HRESULT hr = code == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(code);
    wchar_t buffer[512];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             code == ERROR_SUCCESS ? static_cast<DWORD>(hr) : code, 0, buffer,
                             ARRAYSIZE(buffer), nullptr);
    while (n > 0 && (buffer[n - 1] == L'\r' || buffer[n - 1] == L'\n' || buffer[n - 1] == L' '))
        --n;
    Text description = n > 0 ? FromWide(buffer, n) : Text(u"Error ") + ToDecimal(hr);
    return AppError(static_cast<int32_t>(hr), std::move(description));
}

void RaiseLastError() {
    throw Win32ErrorToAppError(GetLastError());
}

}  // namespace fw
