#include "win32/Win32ComFactory.h"

#include <windows.h>
#include <objbase.h>

#include "win32/ComError.h"
#include "win32/DispatchObject.h"
#include "win32/WideText.h"

namespace fw {

ObjectRef Win32ComFactory::CreateObject(TextView progId) {
    const Text name(progId);
    CLSID clsid{};
    HRESULT hr = CLSIDFromProgID(Wide(name), &clsid);
    if (FAILED(hr)) throw ComFailure(hr);

    SetErrorInfo(0, nullptr);  // so that only this creation's reason is read back
    ComPtr<IDispatch> dispatch;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                          reinterpret_cast<void**>(dispatch.Receive()));
    // A server that cannot make its object may say why.
    if (FAILED(hr)) throw ErrorInfoFailure(hr);
    return std::make_shared<DispatchObject>(std::move(dispatch));
}

}  // namespace fw
