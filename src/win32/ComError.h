#pragma once
// COM failures as the tool's routines see them: the HRESULT as a signed
// number and its description (DescribeError: never empty).
#include <windows.h>

#include "platform/AppError.h"

namespace fw {

Text HresultText(HRESULT hr);  // the description of a failure no server explained
AppError ComFailure(HRESULT hr);
// For a failure the server may have explained in the thread's error info
// (GetErrorInfo): its description, else as ComFailure.
AppError ErrorInfoFailure(HRESULT hr);

}  // namespace fw
