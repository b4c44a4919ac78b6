#pragma once
// Late binding by member name, the way the tool reaches the server's COM
// objects. The Win32 side implements it over IDispatch; native tests and the
// stand-in server implement it directly.
#include <initializer_list>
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

class LateObject {
public:
    virtual ~LateObject() = default;
    // Member names match without regard to case. Failures raise AppError.
    virtual Variant Call(TextView member, CallKind kind, std::span<Arg> args) = 0;
};

// Convenience for by-value calls: Invoke(obj, u"Find", {alias}).
Variant Invoke(const ObjectRef& obj, TextView member, std::initializer_list<Variant> args = {});
void PutProperty(const ObjectRef& obj, TextView member, Variant value);

}  // namespace fw
