/*
 * Converts values between the program's Variant and COM's VARIANT. Reading enters through
 * FromComVariant: FromAny resolves by-reference forms and FromDirect maps the plain type to a
 * Variant. Writing enters through ToComVariant, which picks one VARIANT type for each kind of
 * value; StoreThroughRef builds on it and lets Automation change the result to the type the
 * reference wants. Objects cross through the caller's ObjectBridge in both directions. Failed
 * Automation calls turn into exceptions, so callers see no HRESULT.
 */
#include "win32/VariantConvert.h"

#include <cstring>
#include <limits>
#include <new>

#include "win32/ComPtr.h"

namespace fw {
namespace {

// The message shows the raw VARTYPE in decimal, flags included: a byte array, VT_ARRAY | VT_UI1,
// appears as 8192 + 17 = 8209.
[[noreturn]] void Unsupported(VARTYPE vt) {
    throw AppError(
        kErrUnsupportedAutomationType,
        u"Variable uses an Automation type not supported (VARIANT type " + ToDecimal(vt) + u")");
}

[[noreturn]] void Mismatch() {
    throw AppError(kErrTypeMismatch, u"Type mismatch");
}

// Keeps running out of memory apart from a value that does not fit: the first becomes
// std::bad_alloc, any other failure a type mismatch.
void Check(HRESULT hr) {
    if (hr == E_OUTOFMEMORY) throw std::bad_alloc();
    if (FAILED(hr)) Mismatch();
}

// Both ends of the 32-bit range still give an integer: 2147483647 stays int32_t, 2147483648
// becomes a double. Beyond 2^53 in size the double may be rounded.
Variant FromWide64(long long v) {
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(v);
    return static_cast<double>(v);
}

// Only the upper bound needs a test. 3000000000 from a VT_UI4 arrives as a double, not as the
// negative number its bits would give in int32_t.
Variant FromUnsigned64(unsigned long long v) {
    if (v <= static_cast<unsigned long long>(std::numeric_limits<int32_t>::max()))
        return static_cast<int32_t>(v);
    return static_cast<double>(v);
}

// A null array reads as no bytes. Any other must have one dimension of one-byte elements, because
// it is copied as a single flat run.
Bytes FromByteArray(SAFEARRAY* sa) {
    if (!sa) return {};
    if (SafeArrayGetDim(sa) != 1 || SafeArrayGetElemsize(sa) != 1) Unsupported(VT_ARRAY | VT_UI1);
    LONG lower = 0, upper = -1;
    if (FAILED(SafeArrayGetLBound(sa, 1, &lower)) || FAILED(SafeArrayGetUBound(sa, 1, &upper)))
        Unsupported(VT_ARRAY | VT_UI1);
    // Bounds are inclusive and need not start at 0: 1 to 3 gives 3 bytes, 0 to -1 gives none.
    // Widening before the subtraction keeps extreme bounds from overflowing a LONG.
    const long long count = static_cast<long long>(upper) - lower + 1;
    if (count <= 0) return {};
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(sa, &data))) Unsupported(VT_ARRAY | VT_UI1);
    const auto* p = static_cast<const uint8_t*>(data);
    Bytes bytes(p, p + count);
    SafeArrayUnaccessData(sa);
    return bytes;
}

SAFEARRAY* ToByteArray(const Bytes& bytes) {
    SAFEARRAY* sa = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    if (!sa) throw std::bad_alloc();
    if (!bytes.empty()) {
        void* data = nullptr;
        if (FAILED(SafeArrayAccessData(sa, &data))) {
            // Nothing else owns the array yet, so it has to be destroyed before the throw.
            SafeArrayDestroy(sa);
            throw std::bad_alloc();
        }
        std::memcpy(data, bytes.data(), bytes.size());
        SafeArrayUnaccessData(sa);
    }
    return sa;
}

// Serves VT_DISPATCH as well as VT_UNKNOWN. Null means no object and ends here, so the bridge gets
// a non-null pointer, as FromDispatch requires.
ObjectRef FromUnknown(IUnknown* unknown, const ObjectBridge& bridge) {
    if (!unknown) return nullptr;
    ComPtr<IDispatch> dispatch;
    if (FAILED(
            unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.Receive()))) ||
        !dispatch)
        throw AppError(kErrObjectRequired, u"Object does not support late binding");
    return bridge.FromDispatch(dispatch.Get());
}

// Expects a type without VT_BYREF, which FromAny resolves first; a flagged type would match no
// case and end in Unsupported.
Variant FromDirect(const VARIANT& v, const ObjectBridge& bridge) {
    switch (V_VT(&v)) {
        case VT_EMPTY:
            return Variant();
        case VT_NULL:
            return Variant(NullValue{});
        case VT_BOOL:
            return V_BOOL(&v) != VARIANT_FALSE;
        case VT_I1:
            return static_cast<int16_t>(V_I1(&v));
        case VT_UI1:
            return static_cast<int16_t>(V_UI1(&v));
        case VT_I2:
            return static_cast<int16_t>(V_I2(&v));
        case VT_UI2:
            return static_cast<int32_t>(V_UI2(&v));
        case VT_I4:
            return static_cast<int32_t>(V_I4(&v));
        case VT_INT:
            return static_cast<int32_t>(V_INT(&v));
        case VT_UI4:
            return FromUnsigned64(V_UI4(&v));
        case VT_UINT:
            return FromUnsigned64(V_UINT(&v));
        case VT_I8:
            return FromWide64(V_I8(&v));
        case VT_UI8:
            return FromUnsigned64(V_UI8(&v));
        case VT_R4:
            return static_cast<double>(V_R4(&v));
        case VT_R8:
            return static_cast<double>(V_R8(&v));
        case VT_DATE:
            return static_cast<double>(V_DATE(&v));
        case VT_CY:
            // Currency is a 64-bit integer counting ten-thousandths: 12345 stands for 1.2345.
            return static_cast<double>(V_CY(&v).int64) / 10000.0;
        case VT_DECIMAL: {
            double d = 0;
            DECIMAL dec = V_DECIMAL(&v);
            if (FAILED(VarR8FromDec(&dec, &d))) Unsupported(VT_DECIMAL);
            return d;
        }
        case VT_ERROR:
            if (V_ERROR(&v) == DISP_E_PARAMNOTFOUND) return Variant();
            return static_cast<int32_t>(V_ERROR(&v));
        case VT_BSTR:
            return FromBstr(V_BSTR(&v));
        case VT_ARRAY | VT_UI1:
            return FromByteArray(V_ARRAY(&v));
        case VT_DISPATCH:
            return FromUnknown(V_DISPATCH(&v), bridge);
        case VT_UNKNOWN:
            return FromUnknown(V_UNKNOWN(&v), bridge);
        default:
            Unsupported(V_VT(&v));
    }
}

// depth is 0 for the caller's VARIANT and 1 for the one it refers to. The inner one may still be a
// typed reference such as VT_BYREF | VT_I4, which the second test resolves.
Variant FromAny(const VARIANT& v, const ObjectBridge& bridge, int depth) {
    if (V_VT(&v) == (VT_BYREF | VT_VARIANT)) {
        // A reference to a reference is not a valid VARIANT; refuse to follow a chain.
        if (!V_VARIANTREF(&v) || depth > 0) Unsupported(V_VT(&v));
        return FromAny(*V_VARIANTREF(&v), bridge, depth + 1);
    }
    if (V_VT(&v) & VT_BYREF) {
        if (!V_BYREF(&v)) Unsupported(V_VT(&v));
        // VariantCopyInd copies the value referred to, strings and arrays included; direct clears
        // that copy on return, after FromDirect has built its result.
        ScopedVariant direct;
        if (FAILED(VariantCopyInd(direct.Get(), const_cast<VARIANT*>(&v)))) Unsupported(V_VT(&v));
        return FromDirect(*direct, bridge);
    }
    return FromDirect(v, bridge);
}

}  // namespace

// A null BSTR is by convention the empty string. The length comes from the BSTR's own prefix, not
// from a search for a NUL.
Text FromBstr(BSTR s) {
    if (!s) return Text();
    return Text(reinterpret_cast<const char16_t*>(s), SysStringLen(s));
}

// The caller owns the result and frees it with SysFreeString, unless a VARIANT takes it over.
// Empty text gives a zero-length BSTR, not null, so null here means that memory ran out.
BSTR ToBstr(TextView text) {
    BSTR s = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                               static_cast<UINT>(text.size()));
    if (!s) throw std::bad_alloc();
    return s;
}

void ToComVariant(const Variant& value, VARIANT* out, const ObjectBridge& bridge) {
    // Starting as VT_EMPTY keeps *out clearable even if a conversion below throws.
    VariantInit(out);
    const auto& raw = value.Raw();
    if (value.IsEmpty()) {
        V_VT(out) = VT_EMPTY;
    } else if (value.IsNull()) {
        V_VT(out) = VT_NULL;
    } else if (auto* b = std::get_if<bool>(&raw)) {
        V_VT(out) = VT_BOOL;
        V_BOOL(out) = *b ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (auto* i16 = std::get_if<int16_t>(&raw)) {
        V_VT(out) = VT_I2;
        V_I2(out) = *i16;
    } else if (auto* i32 = std::get_if<int32_t>(&raw)) {
        V_VT(out) = VT_I4;
        V_I4(out) = *i32;
    } else if (auto* d = std::get_if<double>(&raw)) {
        V_VT(out) = VT_R8;
        V_R8(out) = *d;
    } else if (auto* t = std::get_if<Text>(&raw)) {
        // The type is set only once the allocation has succeeded. The other way round, a throw
        // would leave VT_BSTR on a pointer never set, and clearing it would free a stray address.
        // The array and object branches keep the same order.
        V_BSTR(out) = ToBstr(*t);
        V_VT(out) = VT_BSTR;
    } else if (auto* bytes = std::get_if<Bytes>(&raw)) {
        V_ARRAY(out) = ToByteArray(*bytes);
        V_VT(out) = VT_ARRAY | VT_UI1;
    } else {
        V_DISPATCH(out) = bridge.ToDispatch(std::get<ObjectRef>(raw));
        V_VT(out) = VT_DISPATCH;
    }
}

Variant FromComVariant(const VARIANT& value, const ObjectBridge& bridge) {
    return FromAny(value, bridge, 0);
}

// The new value is fully converted before the old one is released, so a failed conversion leaves
// the caller's slot as it was.
void StoreThroughRef(const Variant& value, const VARIANT& byRef, const ObjectBridge& bridge) {
    const VARTYPE vt = V_VT(&byRef);
    if (!(vt & VT_BYREF) || !V_BYREF(&byRef)) Mismatch();
    const VARTYPE target = vt & ~VT_BYREF;

    ScopedVariant converted;
    ToComVariant(value, converted.Get(), bridge);
    if (target == VT_VARIANT) {
        VARIANT* slot = V_VARIANTREF(&byRef);
        VariantClear(slot);
        *slot = converted.Detach();
        return;
    }
    // An int16_t 5 for a VT_I4 target arrives as VT_I2 and is changed in place to VT_I4; 70000 for
    // a VT_I2 target overflows and raises the mismatch.
    if (V_VT(converted.Get()) != target)
        Check(VariantChangeType(converted.Get(), converted.Get(), 0, target));

    VARIANT v = converted.Detach();  // owned by the slot from here on
    switch (target) {
        case VT_I1:
            *V_I1REF(&byRef) = V_I1(&v);
            break;
        case VT_UI1:
            *V_UI1REF(&byRef) = V_UI1(&v);
            break;
        case VT_I2:
            *V_I2REF(&byRef) = V_I2(&v);
            break;
        case VT_UI2:
            *V_UI2REF(&byRef) = V_UI2(&v);
            break;
        case VT_I4:
            *V_I4REF(&byRef) = V_I4(&v);
            break;
        case VT_UI4:
            *V_UI4REF(&byRef) = V_UI4(&v);
            break;
        case VT_INT:
            *V_INTREF(&byRef) = V_INT(&v);
            break;
        case VT_UINT:
            *V_UINTREF(&byRef) = V_UINT(&v);
            break;
        case VT_R4:
            *V_R4REF(&byRef) = V_R4(&v);
            break;
        case VT_R8:
            *V_R8REF(&byRef) = V_R8(&v);
            break;
        case VT_CY:
            *V_CYREF(&byRef) = V_CY(&v);
            break;
        case VT_DATE:
            *V_DATEREF(&byRef) = V_DATE(&v);
            break;
        case VT_BOOL:
            *V_BOOLREF(&byRef) = V_BOOL(&v);
            break;
        case VT_BSTR:
            // The old string is freed before its pointer is overwritten. SysFreeString accepts
            // null, so it needs no test, unlike the object below.
            SysFreeString(*V_BSTRREF(&byRef));
            *V_BSTRREF(&byRef) = V_BSTR(&v);
            break;
        case VT_DISPATCH:
            if (*V_DISPATCHREF(&byRef)) (*V_DISPATCHREF(&byRef))->Release();
            *V_DISPATCHREF(&byRef) = V_DISPATCH(&v);
            break;
        case VT_ARRAY | VT_UI1:
            if (*V_ARRAYREF(&byRef)) SafeArrayDestroy(*V_ARRAYREF(&byRef));
            *V_ARRAYREF(&byRef) = V_ARRAY(&v);
            break;
        default:
            // No slot took the value, so it must be cleared here before the throw.
            VariantClear(&v);
            Mismatch();
    }
}

}  // namespace fw
