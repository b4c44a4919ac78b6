/*
 * Builds AppError values from a failed HRESULT, keeping its number; ErrorInfoFailure prefers the
 * server's description and falls back to ComFailure.
 */
#include "win32/ComError.h"

#include "win32/ComPtr.h"
#include "win32/VariantConvert.h"
#include "win32/Win32SystemErrorText.h"

namespace fw {

Text HresultText(HRESULT hr) {
    Win32SystemErrorText system;
    return DescribeError(static_cast<int32_t>(hr), u"", system);
}

AppError ComFailure(HRESULT hr) {
    return AppError(static_cast<int32_t>(hr), HresultText(hr));
}

AppError ErrorInfoFailure(HRESULT hr) {
    ComPtr<IErrorInfo> info;
    // Tests for S_OK itself, since GetErrorInfo answers S_FALSE, also a success code, when there
    // is none.
    if (GetErrorInfo(0, info.Receive()) == S_OK && info) {
        Bstr description;
        if (SUCCEEDED(info->GetDescription(description.Receive()))) {
            Win32SystemErrorText system;
            return AppError(static_cast<int32_t>(hr),
                            DescribeError(static_cast<int32_t>(hr), FromBstr(description.Get()), system));
        }
    }
    return ComFailure(hr);
}

}  // namespace fw
