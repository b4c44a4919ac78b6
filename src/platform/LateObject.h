#pragma once
// Late binding by member name, the way the tool reaches the server's COM
// objects. The Win32 side implements it over IDispatch; native tests and the
// stand-in server implement it directly.
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "platform/Variant.h"

namespace fw {

enum class CallKind {
    Get,  // method call or property read (DISPATCH_METHOD | DISPATCH_PROPERTYGET)
    Put,  // property write; the value is the last argument
};

struct Arg {
    Variant value;
    bool byRef = false;  // the callee may write back into value
};

// A walk over a collection as IEnumVARIANT gives it: one item per Next until
// it answers false. Failures raise AppError.
class LateEnum {
public:
    virtual ~LateEnum() = default;
    virtual bool Next(Variant& item) = 0;
};

class LateObject {
public:
    virtual ~LateObject() = default;
    // Member names match without regard to case. Failures raise AppError.
    virtual Variant Call(TextView member, CallKind kind, std::span<Arg> args) = 0;
    // _NewEnum (DISPID_NEWENUM), the way clients of the platform walk a
    // collection. Null when the object offers none; failures raise AppError.
    virtual std::unique_ptr<LateEnum> NewEnum() { return nullptr; }
};

// Convenience for by-value calls: Invoke(obj, u"Find", {alias}).
Variant Invoke(const ObjectRef& obj, TextView member, std::initializer_list<Variant> args = {});
void PutProperty(const ObjectRef& obj, TextView member, Variant value);

}  // namespace fw
