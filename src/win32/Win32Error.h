#pragma once
// Win32 failures as the tool's routines see them: the error code as an
// HRESULT (so a negative number, like every other failure code) and the
// system's text for it.
#include <windows.h>

#include "platform/AppError.h"

namespace fw {

AppError Win32ErrorToAppError(DWORD code);
[[noreturn]] void RaiseLastError();

}  // namespace fw
