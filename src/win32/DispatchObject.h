#pragma once
// A server object reached through IDispatch, seen by the tool as a
// LateObject: members are called by name, their DISPIDs looked up once.
#include <windows.h>
#include <oaidl.h>

#include <unordered_map>

#include "platform/LateObject.h"
#include "win32/ComPtr.h"
#include "win32/VariantConvert.h"

namespace fw {

class DispatchObject : public LateObject {
public:
    explicit DispatchObject(ComPtr<IDispatch> dispatch);

    // Get is DISPATCH_METHOD | DISPATCH_PROPERTYGET; Put is DISPATCH_PROPERTYPUT
    // with the value as the named argument DISPID_PROPERTYPUT. By-reference
    // arguments travel as VT_BYREF | VT_VARIANT and are read back after the call.
    // A failure raises AppError with EXCEPINFO's scode and description when the
    // server filled them, else the HRESULT and the system's text for it.
    Variant Call(TextView member, CallKind kind, std::span<Arg> args) override;
    // Invokes DISPID_NEWENUM and walks the IEnumVARIANT it gives, one item per
    // Next. Null when the server answers DISP_E_MEMBERNOTFOUND or
    // DISP_E_UNKNOWNNAME; other failures raise AppError as Call does, and a
    // failing Next with the server's error info when it offers one.
    std::unique_ptr<LateEnum> NewEnum() override;

    IDispatch* Dispatch() const { return dispatch_.Get(); }

private:
    DISPID IdOf(TextView member);

    ComPtr<IDispatch> dispatch_;
    std::unordered_map<Text, DISPID> ids_;  // keyed by the folded member name
};

// The program's side of the bridge: a DispatchObject goes back as its own
// IDispatch, any other IDispatch arrives wrapped as a DispatchObject.
const ObjectBridge& ClientBridge();

}  // namespace fw
