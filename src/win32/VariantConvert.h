#pragma once
// fw::Variant <-> VARIANT: the values that cross every late-bound COM call,
// in both directions (the program calling the server's objects, and the
// stand-in server answering them).
#include <windows.h>
#include <oleauto.h>

#include <utility>

#include "platform/Variant.h"

namespace fw {

// How objects cross. Each side decides which LateObject an IDispatch stands
// for and back: the program wraps foreign objects as DispatchObject and hands
// them back unwrapped; a server hands its own objects out as its IDispatch.
class ObjectBridge {
public:
    virtual ~ObjectBridge() = default;
    // A new reference, or null for none. Raises AppError when the object cannot cross.
    virtual IDispatch* ToDispatch(const ObjectRef& object) const = 0;
    // dispatch is never null.
    virtual ObjectRef FromDispatch(IDispatch* dispatch) const = 0;
};

// Owns a VARIANT and clears it when it goes.
class ScopedVariant {
public:
    ScopedVariant() { VariantInit(&v_); }
    ~ScopedVariant() { VariantClear(&v_); }
    ScopedVariant(const ScopedVariant&) = delete;
    ScopedVariant& operator=(const ScopedVariant&) = delete;
    ScopedVariant(ScopedVariant&& o) noexcept : v_(o.v_) { VariantInit(&o.v_); }
    ScopedVariant& operator=(ScopedVariant&& o) noexcept {
        std::swap(v_, o.v_);
        return *this;
    }

    VARIANT* Get() { return &v_; }
    const VARIANT& operator*() const { return v_; }
    // For out-parameters: clears what is held and hands out the slot.
    VARIANT* Receive() {
        VariantClear(&v_);
        return &v_;
    }
    // Gives the value to the caller, who clears it.
    VARIANT Detach() {
        VARIANT r = v_;
        VariantInit(&v_);
        return r;
    }

private:
    VARIANT v_;
};

// A VARIANT type that has no counterpart in fw::Variant (arrays of other
// types, records, and the like).

// Every UTF-16 unit is kept, embedded NULs included.
Text FromBstr(BSTR s);
BSTR ToBstr(TextView text);  // raises std::bad_alloc

// Writes value into *out, which must hold nothing that needs clearing. Byte
// arrays become a 1-D SAFEARRAY of VT_UI1 from index 0; objects go through
// the bridge (none is a null VT_DISPATCH). Raises AppError or std::bad_alloc.
void ToComVariant(const Variant& value, VARIANT* out, const ObjectBridge& bridge);

// Reads a VARIANT, by-reference forms included. Byte integers widen to 16
// bits, unsigned and 64-bit integers that do not fit 32 bits become double,
// currency and dates their double value; a missing optional argument
// (VT_ERROR DISP_E_PARAMNOTFOUND) reads as empty. Raises AppError 458 for a
// type it cannot represent.
Variant FromComVariant(const VARIANT& value, const ObjectBridge& bridge);

// Stores value where a by-reference argument points (VT_BYREF|VT_VARIANT
// takes any value; a typed reference gets the value changed to its type).
// Raises AppError (13 type mismatch) when the value does not fit.
void StoreThroughRef(const Variant& value, const VARIANT& byRef, const ObjectBridge& bridge);

}  // namespace fw
