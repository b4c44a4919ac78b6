#include "win32/Win32Error.h"

#include "win32/Win32SystemErrorText.h"

namespace fw {

AppError Win32ErrorToAppError(DWORD code) {
    // A failing call that leaves no error code still has to fail.
    const HRESULT hr = code == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(code);
    Win32SystemErrorText system;
    return AppError(static_cast<int32_t>(hr), DescribeError(static_cast<int32_t>(hr), u"", system));
}

void RaiseLastError() {
    throw Win32ErrorToAppError(GetLastError());
}

}  // namespace fw
