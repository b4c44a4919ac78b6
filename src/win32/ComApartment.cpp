#include "win32/ComApartment.h"

#include <windows.h>
#include <objbase.h>

#include "win32/ComError.h"

namespace fw {

ComApartment::ComApartment() {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(hr))
        joined_ = true;  // S_FALSE too: every successful call needs its CoUninitialize
    else if (hr != RPC_E_CHANGED_MODE)
        throw ComFailure(hr);
}

ComApartment::~ComApartment() {
    if (joined_) CoUninitialize();
}

}  // namespace fw
