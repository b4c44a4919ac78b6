/*
 * Attaches names to window controls through the system's accessibility annotation service, which
 * is created at most once and released with the object.
 */
#include "ui/AccessibleNames.h"

namespace fw::ui {
namespace {

// CLSID_CAccPropServices, which the import libraries do not carry.
constexpr CLSID kAccPropServices = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};

}  // namespace

AccessibleNames::~AccessibleNames() {
    if (services_) services_->Release();
}

bool AccessibleNames::Ready() {
    // tried_ is set before the attempt, so a failed creation is not repeated and later Set calls
    // simply return false.
    if (!tried_) {
        tried_ = true;
        void* made = nullptr;
        if (SUCCEEDED(CoCreateInstance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices, &made)))
            services_ = static_cast<IAccPropServices*>(made);
    }
    return services_ != nullptr;
}

bool AccessibleNames::Set(HWND control, const Text& name) {
    if (!control || !Ready()) return false;
    return SUCCEEDED(services_->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                               PROPID_ACC_NAME, reinterpret_cast<LPCWSTR>(name.c_str())));
}

void AccessibleNames::Clear(HWND control) {
    // Tests services_ rather than calling Ready: if no service was made, no name was set to take
    // back.
    if (!control || !services_) return;
    MSAAPROPID name = PROPID_ACC_NAME;
    services_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &name, 1);
}

}  // namespace fw::ui
