#pragma once
// COM failures as the tool's routines see them: the HRESULT as a signed
// number and the system's text for it (empty when the system has none).
#include <windows.h>

#include "platform/AppError.h"

namespace fw {

Text HresultText(HRESULT hr);
AppError ComFailure(HRESULT hr);
// For a failure the server may have explained in the thread's error info
// (GetErrorInfo): its description, else the system's text.
AppError ErrorInfoFailure(HRESULT hr);

}  // namespace fw
