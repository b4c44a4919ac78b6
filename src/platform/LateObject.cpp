/*
 * Turns plain values into by-value arguments for LateObject::Call, after raising kErrObjectNotSet
 * for a null object; Invoke hands back the call's result, PutProperty drops it.
 */
#include "platform/LateObject.h"

namespace fw {

Variant Invoke(const ObjectRef& obj, TextView member, std::initializer_list<Variant> args) {
    if (!obj) throw AppError(kErrObjectNotSet);
    std::vector<Arg> a;
    a.reserve(args.size());
    for (const auto& v : args) a.push_back(Arg{v, false});
    return obj->Call(member, CallKind::Get, a);
}

void PutProperty(const ObjectRef& obj, TextView member, Variant value) {
    if (!obj) throw AppError(kErrObjectNotSet);
    Arg a{std::move(value), false};
    obj->Call(member, CallKind::Put, std::span<Arg>(&a, 1));
}

}  // namespace fw
