/*
 * Checks the conversion between the program's Variant and COM's VARIANT in both directions, along
 * with storing a value through a by-reference VARIANT. Most tests build one side, pass it through
 * ToComVariant or FromComVariant with ClientBridge(), and compare the result; RoundTrip chains the
 * two calls. Where the server could send a shape that ToComVariant is not asked to produce, the
 * VARIANT is built by hand from a type tag and the matching union member. The tests share no
 * state.
 */
#include "win32/VariantConvert.h"

#include <gtest/gtest.h>

#include "VariantPrinter.h"

#include <limits>

#include "win32/DispatchObject.h"

namespace fw {
namespace {

// The type tag is copied out while the VARIANT is still in scope, so a caller can check the COM
// type as well as the value. Pass null for vt when the value alone matters.
Variant RoundTrip(const Variant& v, VARTYPE* vt = nullptr) {
    ScopedVariant com;
    ToComVariant(v, com.Get(), ClientBridge());
    if (vt) *vt = V_VT(com.Get());
    return FromComVariant(*com, ClientBridge());
}

TEST(VariantConvert, ValuesSurviveTheTripAndTakeTheirComType) {
    // The explicit length 3 keeps the text from ending at the NUL. 0xD800 stays unpaired because
    // the next unit, 0xD83D, is another high surrogate, so the whole text is 7 units.
    const Text odd =
        Text(u"a\0b", 3) + char16_t(0xD800) + u"\U0001F600z";  // NUL, lone surrogate, pair
    const struct {
        Variant value;
        VARTYPE vt;
    } cases[] = {
        {Variant(), VT_EMPTY},
        {Variant(NullValue{}), VT_NULL},
        {Variant(true), VT_BOOL},
        {Variant(false), VT_BOOL},
        {Variant(int16_t{-32768}), VT_I2},
        {Variant(std::numeric_limits<int32_t>::min()), VT_I4},
        {Variant(0.1), VT_R8},
        {Variant(Text()), VT_BSTR},
        {Variant(odd), VT_BSTR},
        {Variant(Bytes{}), VT_ARRAY | VT_UI1},
        {Variant(Bytes{0x00, 0x2D, 0xFF, 0x00, 0x41}), VT_ARRAY | VT_UI1},
    };
    for (const auto& c : cases) {
        VARTYPE vt = 0;
        // This call fills vt, so the type check has to come after it.
        EXPECT_EQ(RoundTrip(c.value, &vt), c.value) << DescribeVariant(c.value);
        EXPECT_EQ(vt, c.vt) << DescribeVariant(c.value);
    }
}

// VARIANT_TRUE is -1, all 16 bits set. A plain 1 could survive a round trip and still fail a COM
// caller that compares with VARIANT_TRUE.
TEST(VariantConvert, BooleanTrueIsVariantTrue) {
    ScopedVariant com;
    ToComVariant(Variant(true), com.Get(), ClientBridge());
    EXPECT_EQ(V_BOOL(com.Get()), VARIANT_TRUE);
}

TEST(VariantConvert, BstrKeepsEveryUnit) {
    const Text text(u"x\0\0y", 4);
    ScopedVariant com;
    ToComVariant(Variant(text), com.Get(), ClientBridge());
    // SysStringLen reads the stored length and does not scan for a NUL, so 4 proves that both
    // inner zeros were counted.
    ASSERT_EQ(SysStringLen(V_BSTR(com.Get())), 4u);
    EXPECT_EQ(FromBstr(V_BSTR(com.Get())), text);
    // By COM convention a null BSTR means an empty string.
    EXPECT_EQ(FromBstr(nullptr), Text());
}

// Numeric types the server might answer with, read as the nearest type the tool has.
TEST(VariantConvert, OtherNumericTypesWiden) {
    // The VARIANTs made here hold plain scalars and own nothing, so they can be returned by value
    // and need no VariantClear.
    const auto make = [](VARTYPE vt, auto setter) {
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = vt;
        setter(v);
        return v;
    };
    // The value can decide the target as well as the type: VT_UI4 7 becomes int32_t, but
    // 4000000000 is above 2147483647 and becomes a double. Currency is an integer scaled by 10000,
    // so 12345 reads as 1.2345. DISP_E_PARAMNOTFOUND is how Automation marks an omitted argument,
    // hence the empty Variant.
    const struct {
        VARIANT in;
        Variant expected;
    } cases[] = {
        {make(VT_UI1, [](VARIANT& v) { V_UI1(&v) = 200; }), Variant(int16_t{200})},
        {make(VT_I1, [](VARIANT& v) { V_I1(&v) = -5; }), Variant(int16_t{-5})},
        {make(VT_UI2, [](VARIANT& v) { V_UI2(&v) = 65535; }), Variant(int32_t{65535})},
        {make(VT_UI4, [](VARIANT& v) { V_UI4(&v) = 7; }), Variant(int32_t{7})},
        {make(VT_UI4, [](VARIANT& v) { V_UI4(&v) = 4000000000u; }), Variant(4000000000.0)},
        {make(VT_INT, [](VARIANT& v) { V_INT(&v) = -9; }), Variant(int32_t{-9})},
        {make(VT_UINT, [](VARIANT& v) { V_UINT(&v) = 9; }), Variant(int32_t{9})},
        {make(VT_I8, [](VARIANT& v) { V_I8(&v) = -5000000000LL; }), Variant(-5000000000.0)},
        {make(VT_R4, [](VARIANT& v) { V_R4(&v) = 0.5f; }), Variant(0.5)},
        {make(VT_CY, [](VARIANT& v) { V_CY(&v).int64 = 12345; }), Variant(1.2345)},
        {make(VT_DATE, [](VARIANT& v) { V_DATE(&v) = 37969.5; }), Variant(37969.5)},
        {make(VT_ERROR, [](VARIANT& v) { V_ERROR(&v) = DISP_E_PARAMNOTFOUND; }), Variant()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FromComVariant(c.in, ClientBridge()), c.expected)
            << "VARIANT type " << V_VT(&c.in);
}

TEST(VariantConvert, ByteArrayWithAnyLowerBound) {
    // The element count comes first in SAFEARRAYBOUND, then the lower bound.
    SAFEARRAYBOUND bound{3, 5};  // indexes 5 to 7
    SAFEARRAY* sa = SafeArrayCreate(VT_UI1, 1, &bound);
    ASSERT_NE(sa, nullptr);
    const uint8_t bytes[] = {0xAA, 0x00, 0x01};
    for (LONG i = 0; i < 3; ++i) {
        // SafeArrayPutElement takes the array's own index, not an offset from zero: bytes[0] goes
        // to index 5.
        LONG index = 5 + i;
        uint8_t b = bytes[i];
        ASSERT_EQ(SafeArrayPutElement(sa, &index, &b), S_OK);
    }
    ScopedVariant v;
    V_VT(v.Get()) = VT_ARRAY | VT_UI1;
    V_ARRAY(v.Get()) = sa;
    EXPECT_EQ(FromComVariant(*v, ClientBridge()), Variant(Bytes{0xAA, 0x00, 0x01}));
}

// Each array breaks one condition: the first has byte elements but two dimensions, the second has
// one dimension but BSTR elements.
TEST(VariantConvert, UnsupportedShapesRaise458) {
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
    ScopedVariant twoDimensional;
    V_VT(twoDimensional.Get()) = VT_ARRAY | VT_UI1;
    V_ARRAY(twoDimensional.Get()) = SafeArrayCreate(VT_UI1, 2, bounds);

    ScopedVariant texts;
    V_VT(texts.Get()) = VT_ARRAY | VT_BSTR;
    V_ARRAY(texts.Get()) = SafeArrayCreateVector(VT_BSTR, 0, 2);

    for (const VARIANT* v : {&*twoDimensional, &*texts}) {
        // A try block is used because the error number is checked too, not just the exception's
        // type.
        try {
            FromComVariant(*v, ClientBridge());
            ADD_FAILURE() << "no error for VARIANT type " << V_VT(v);
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), kErrUnsupportedAutomationType);
        }
    }
}

// A VT_BYREF VARIANT holds a pointer to storage owned elsewhere, so the referenced variable must
// outlive it and the reference itself is not cleared.
TEST(VariantConvert, ReferencesAreReadThrough) {
    ScopedVariant inner;
    ToComVariant(Variant(u"inner"), inner.Get(), ClientBridge());
    VARIANT refVariant;
    VariantInit(&refVariant);
    V_VT(&refVariant) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&refVariant) = inner.Get();
    EXPECT_EQ(FromComVariant(refVariant, ClientBridge()), Variant(u"inner"));

    LONG number = -42;
    VARIANT refI4;
    V_VT(&refI4) = VT_BYREF | VT_I4;
    V_I4REF(&refI4) = &number;
    EXPECT_EQ(FromComVariant(refI4, ClientBridge()), Variant(int32_t{-42}));

    ScopedVariant bytes;
    ToComVariant(Variant(Bytes{1, 2, 3}), bytes.Get(), ClientBridge());
    VARIANT refArray;
    V_VT(&refArray) = VT_BYREF | VT_ARRAY | VT_UI1;
    // The reference is to the SAFEARRAY pointer inside bytes, one level more than V_ARRAY.
    V_ARRAYREF(&refArray) = &V_ARRAY(bytes.Get());
    EXPECT_EQ(FromComVariant(refArray, ClientBridge()), Variant(Bytes{1, 2, 3}));
}

// A VARIANT target takes on the new value's type, here from text to byte array. A typed target
// keeps its type and the value is converted to it.
TEST(VariantConvert, StoreThroughReferenceReplacesOrConverts) {
    ScopedVariant slot;
    ToComVariant(Variant(u"old"), slot.Get(), ClientBridge());
    VARIANT ref;
    V_VT(&ref) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&ref) = slot.Get();
    StoreThroughRef(Variant(Bytes{9, 8}), ref, ClientBridge());
    EXPECT_EQ(FromComVariant(*slot, ClientBridge()), Variant(Bytes{9, 8}));

    SHORT small = 0;
    VARIANT refI2;
    V_VT(&refI2) = VT_BYREF | VT_I2;
    V_I2REF(&refI2) = &small;
    StoreThroughRef(Variant(int32_t{300}), refI2, ClientBridge());
    EXPECT_EQ(small, 300);
    EXPECT_THROW(StoreThroughRef(Variant(u"not a number"), refI2, ClientBridge()), AppError);
    // A failed conversion must leave the target as it was, still 300 from the earlier store.
    EXPECT_EQ(small, 300);

    BSTR text = SysAllocString(L"before");
    VARIANT refText;
    V_VT(&refText) = VT_BYREF | VT_BSTR;
    V_BSTRREF(&refText) = &text;
    StoreThroughRef(Variant(int16_t{5}), refText, ClientBridge());
    EXPECT_EQ(FromBstr(text), u"5");
    // The store may have put a different string in text, so the pointer is freed as it stands now.
    SysFreeString(text);
}

// A null object keeps its object type in both directions, which sets it apart from an empty
// Variant.
TEST(VariantConvert, NoneIsANullDispatch) {
    ScopedVariant com;
    ToComVariant(Variant(ObjectRef()), com.Get(), ClientBridge());
    EXPECT_EQ(V_VT(com.Get()), VT_DISPATCH);
    EXPECT_EQ(V_DISPATCH(com.Get()), nullptr);
    const Variant back = FromComVariant(*com, ClientBridge());
    EXPECT_TRUE(back.IsObject());
    EXPECT_EQ(back.AsObject(), nullptr);
}

TEST(VariantConvert, AnObjectTheProgramDidNotGetOverComCannotCross) {
    // Local implements LateObject directly and has no IDispatch behind it that a VARIANT could
    // carry, so the conversion must throw.
    struct Local : LateObject {
        Variant Call(TextView, CallKind, std::span<Arg>) override { return {}; }
    };
    ScopedVariant com;
    EXPECT_THROW(ToComVariant(Variant(std::make_shared<Local>()), com.Get(), ClientBridge()),
                 AppError);
}

}  // namespace
}  // namespace fw
