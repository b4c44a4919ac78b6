#include "win32/ComError.h"

#include "win32/ComPtr.h"
#include "win32/VariantConvert.h"

namespace fw {

Text HresultText(HRESULT hr) {
    wchar_t* buffer = nullptr;
    DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    Text text;
    if (n > 0 && buffer) {
        while (n > 0 && (buffer[n - 1] == L'\r' || buffer[n - 1] == L'\n' || buffer[n - 1] == L' '))
            --n;
        text.assign(reinterpret_cast<const char16_t*>(buffer), n);
    }
    LocalFree(buffer);
    return text;
}

AppError ComFailure(HRESULT hr) {
    return AppError(static_cast<int32_t>(hr), HresultText(hr));
}

AppError ErrorInfoFailure(HRESULT hr) {
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.Receive()) == S_OK && info) {
        Bstr description;
        if (SUCCEEDED(info->GetDescription(description.Receive())) &&
            SysStringLen(description.Get()) > 0)
            return AppError(static_cast<int32_t>(hr), FromBstr(description.Get()));
    }
    return ComFailure(hr);
}

}  // namespace fw
