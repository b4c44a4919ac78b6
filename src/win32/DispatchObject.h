#pragma once
// A server object reached through IDispatch, seen by the tool as a
// LateObject: members are called by name, their DISPIDs looked up once per
// kind of object. Where the object publishes type information with a GUID,
// every object of that type shares one table of DISPIDs (a walk over many
// subscribers asks the server once per member, not once per subscriber);
// otherwise each object keeps its own.
#include <windows.h>
#include <oaidl.h>

#include <memory>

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
    // Invokes DISPID_NEWENUM and walks the IEnumVARIANT it gives, fetching
    // kEnumBatch items per Next and releasing each as soon as it has been
    // handed on; the walk ends when a Next gives no item. Null when the server answers DISP_E_MEMBERNOTFOUND or
    // DISP_E_UNKNOWNNAME; other failures raise AppError as Call does, and a
    // failing Next with the server's error info when it offers one.
    std::unique_ptr<LateEnum> NewEnum() override;

    IDispatch* Dispatch() const { return dispatch_.Get(); }

    static constexpr ULONG kEnumBatch = 128;

    // DISPIDs by folded member name, for one kind of object or one object.
    struct IdTable;

private:
    DISPID IdOf(TextView member);

    ComPtr<IDispatch> dispatch_;
    std::shared_ptr<IdTable> ids_;  // found at the first call
};

// The program's side of the bridge: a DispatchObject goes back as its own
// IDispatch, any other IDispatch arrives wrapped as a DispatchObject.
const ObjectBridge& ClientBridge();

}  // namespace fw
