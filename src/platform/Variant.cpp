/*
 * Converts the one value a Variant holds to the type a caller asks for, testing the alternatives
 * in turn and raising AppError when none fits. AsDouble is the shared route: AsInt32, AsInt16 and
 * AsBool fall back on it, so parsing of text and refusal of null happen there. DescribeVariant
 * goes its own way over the raw storage, so null and objects, too, can be described.
 */
#include "platform/Variant.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace fw {
namespace {

[[noreturn]] void Mismatch() { throw AppError(kErrTypeMismatch); }
[[noreturn]] void Overflow() { throw AppError(kErrOverflow); }
[[noreturn]] void InvalidNull() { throw AppError(kErrInvalidUseOfNull); }

// Checks the whole text before strtod sees it, since strtod would also take exponents, hex and
// trailing text. One leading sign and one dot may stand with the digits: "-.5" passes, "1e3" and
// "." do not. On false, *out is left as it was.
bool ParseNumber(const Text& t, double* out) {
    const std::string s = ToUtf8(TrimBlanks(t));
    if (s.empty()) return false;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    bool digits = false, dot = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            digits = true;
        } else if (s[i] == '.' && !dot) {
            dot = true;
        } else {
            return false;
        }
    }
    if (!digits) return false;
    *out = std::strtod(s.c_str(), nullptr);
    return true;
}

}  // namespace

bool Variant::IsNumber() const {
    return std::holds_alternative<int16_t>(v_) || std::holds_alternative<int32_t>(v_) ||
           std::holds_alternative<double>(v_) || std::holds_alternative<bool>(v_);
}

double Variant::AsDouble() const {
    if (IsEmpty()) return 0;
    if (IsNull()) InvalidNull();
    // True counts as -1, so AsInt32 and AsInt16 give -1 for it as well.
    if (auto* b = std::get_if<bool>(&v_)) return *b ? -1 : 0;
    if (auto* i = std::get_if<int16_t>(&v_)) return *i;
    if (auto* i = std::get_if<int32_t>(&v_)) return *i;
    if (auto* d = std::get_if<double>(&v_)) return *d;
    if (auto* t = std::get_if<Text>(&v_)) {
        double d = 0;
        if (ParseNumber(*t, &d)) return d;
    }
    Mismatch();
}

int32_t Variant::AsInt32() const {
    if (auto* i = std::get_if<int32_t>(&v_)) return *i;
    if (auto* i = std::get_if<int16_t>(&v_)) return *i;
    const double d = std::nearbyint(AsDouble());  // default rounding: half to even
    // Written as a negated range test so that NaN, which fails every comparison, overflows too
    // instead of reaching the cast. Rounding comes first: 2147483647.4 fits, 2147483647.5 does
    // not.
    if (!(d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max()))
        Overflow();
    return static_cast<int32_t>(d);
}

int16_t Variant::AsInt16() const {
    const double d = std::nearbyint(AsDouble());
    if (!(d >= std::numeric_limits<int16_t>::min() && d <= std::numeric_limits<int16_t>::max()))
        Overflow();
    return static_cast<int16_t>(d);
}

bool Variant::AsBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    if (auto* t = std::get_if<Text>(&v_)) {
        // Only the bare words match here; other text must parse as a number, so "0" is false, "-1"
        // is true and "yes" raises a type mismatch.
        if (EqualsNoCase(*t, u"True")) return true;
        if (EqualsNoCase(*t, u"False")) return false;
    }
    return AsDouble() != 0;
}

Text Variant::AsText() const {
    if (IsEmpty()) return Text();
    if (IsNull()) InvalidNull();
    if (auto* t = std::get_if<Text>(&v_)) return *t;
    if (auto* b = std::get_if<bool>(&v_)) return *b ? u"True" : u"False";
    if (auto* i = std::get_if<int16_t>(&v_)) return ToDecimal(*i);
    if (auto* i = std::get_if<int32_t>(&v_)) return ToDecimal(*i);
    if (auto* d = std::get_if<double>(&v_)) {
        // Whole doubles print without a fraction or exponent, 3.0 as "3"; the bound keeps the cast
        // within int64_t. The rest get up to 15 significant digits, so 1e15 itself reads "1e+15".
        if (std::nearbyint(*d) == *d && std::fabs(*d) < 1e15) return ToDecimal(static_cast<int64_t>(*d));
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", *d);
        return FromUtf8(buf);
    }
    Mismatch();
}

// The reference points into this Variant and is good only until its value is replaced or it is
// destroyed.
const Bytes& Variant::AsBytes() const {
    if (auto* b = std::get_if<Bytes>(&v_)) return *b;
    Mismatch();
}

ObjectRef Variant::AsObject() const {
    if (auto* o = std::get_if<ObjectRef>(&v_)) return *o;
    if (IsEmpty() || IsNull()) return nullptr;
    throw AppError(kErrObjectRequired);
}

std::string DescribeVariant(const Variant& v) {
    const auto& r = v.Raw();
    if (v.IsEmpty()) return "empty";
    if (v.IsNull()) return "null";
    if (auto* b = std::get_if<bool>(&r)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int16_t>(&r)) return std::to_string(*i);
    if (auto* i = std::get_if<int32_t>(&r)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&r)) return std::to_string(*d);
    if (auto* t = std::get_if<Text>(&r)) return "\"" + ToUtf8(*t) + "\"";
    if (auto* b = std::get_if<Bytes>(&r)) {
        static const char* hex = "0123456789abcdef";
        std::string s = "0x";
        // High nibble first, two digits a byte: 0A FF gives "0x0aff".
        for (uint8_t x : *b) {
            s.push_back(hex[x >> 4]);
            s.push_back(hex[x & 15]);
        }
        return s;
    }
    return std::get<ObjectRef>(r) ? "object" : "none";
}

}  // namespace fw
