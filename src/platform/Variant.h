#pragma once
// The value that travels through late-bound calls: what a VARIANT holds for
// the types the directory speaks (empty, null, boolean, 16/32-bit integers,
// double, text, byte array, object). Conversions follow the rules the tool's
// routines rely on and raise AppError on a mismatch.
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "platform/AppError.h"
#include "platform/Text.h"

namespace fw {

class LateObject;
using ObjectRef = std::shared_ptr<LateObject>;  // null is "none" (Nothing)
using Bytes = std::vector<uint8_t>;

struct EmptyValue {
    bool operator==(const EmptyValue&) const = default;
};
struct NullValue {
    bool operator==(const NullValue&) const = default;
};

class Variant {
public:
    using Storage = std::variant<EmptyValue, NullValue, bool, int16_t, int32_t, double, Text, Bytes, ObjectRef>;

    Variant() = default;
    Variant(EmptyValue) {}
    Variant(NullValue v) : v_(v) {}
    Variant(bool v) : v_(v) {}
    Variant(int16_t v) : v_(v) {}
    Variant(int32_t v) : v_(v) {}
    Variant(double v) : v_(v) {}
    Variant(Text v) : v_(std::move(v)) {}
    Variant(const char16_t* v) : v_(Text(v)) {}
    // A narrow literal would otherwise become a bool.
    Variant(const char*) = delete;
    Variant(Bytes v) : v_(std::move(v)) {}
    Variant(ObjectRef v) : v_(std::move(v)) {}
    template <class T>
        requires std::is_base_of_v<LateObject, T>
    Variant(std::shared_ptr<T> v) : v_(ObjectRef(std::move(v))) {}

    const Storage& Raw() const { return v_; }
    Storage& Raw() { return v_; }

    bool IsEmpty() const { return std::holds_alternative<EmptyValue>(v_); }
    bool IsNull() const { return std::holds_alternative<NullValue>(v_); }
    bool IsText() const { return std::holds_alternative<Text>(v_); }
    bool IsBytes() const { return std::holds_alternative<Bytes>(v_); }
    bool IsObject() const { return std::holds_alternative<ObjectRef>(v_); }
    bool IsNumber() const;

    // Conversions; each raises AppError (13 type mismatch, 6 overflow,
    // 94 invalid use of null, 424 object required) where the value has none.
    Text AsText() const;      // numbers in decimal, booleans "True"/"False", empty ""
    int32_t AsInt32() const;  // rounds doubles half to even; parses decimal text
    int16_t AsInt16() const;
    double AsDouble() const;
    bool AsBool() const;
    const Bytes& AsBytes() const;
    ObjectRef AsObject() const;  // empty and null give none

    bool operator==(const Variant& o) const = default;

private:
    Storage v_;
};

// Describes a value for diagnostics and the stand-in's journal.
std::string DescribeVariant(const Variant& v);

}  // namespace fw
