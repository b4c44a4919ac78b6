/*
 * Holds the tagged values of directory objects and converts them between JSON, text and
 * fw::Variant. Fixture values enter through ValueFromJson, which picks a reader by an explicit key
 * or by the tag's low 16 bits; the readers report trouble through an error string, not an
 * exception. CoerceToTagType and SameValue lean on the Variant's own conversions and turn an
 * fw::AppError into "no value" or "no match". ValueToJson is the way out, to the journal.
 */
#include "Values.h"

#include <cmath>
#include <limits>

#include "Objects.h"
#include "StandIn.h"
#include "Tags.h"

namespace standin {

// Null when the tag is absent. The pointer goes into the vector, so a later Put that appends, or
// an Erase, may leave it dangling.
const fw::Variant* TagList::Find(uint32_t tag) const {
    for (const auto& item : items_)
        if (item.tag == tag) return &item.value;
    return nullptr;
}

// Keeps at most one entry per tag, which Find and Erase rely on when they stop at the first match.
// A replaced value keeps its place in the list.
void TagList::Put(uint32_t tag, fw::Variant value) {
    for (auto& item : items_) {
        if (item.tag == tag) {
            item.value = std::move(value);
            return;
        }
    }
    items_.push_back(TagValue{tag, std::move(value)});
}

void TagList::Erase(uint32_t tag) {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].tag == tag) {
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
            // Leaving at once matters, as the erase has shifted the later items down. An absent
            // tag is no error.
            return;
        }
    }
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// The variable high holds the first digit of a pair, or -1 between bytes. For "2d 00", 2 waits, d
// gives 2 * 16 + 13 = 45, then the blank is skipped and 00 gives 0. An empty text is a valid empty
// list of bytes.
std::optional<fw::Bytes> ParseHex(std::string_view text) {
    fw::Bytes out;
    out.reserve(text.size() / 2);
    int high = -1;
    for (char c : text) {
        // Skipped even inside a pair, so "2 d" reads as "2d".
        if (c == ' ') continue;
        const int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        if (high < 0) {
            high = d;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + d));
            high = -1;
        }
    }
    // A digit is still waiting for its partner.
    if (high >= 0) return std::nullopt;
    return out;
}

// Lower case without blanks, a form ParseHex reads back to the same bytes.
std::string ToHex(const fw::Bytes& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        s.push_back(digits[b >> 4]);
        s.push_back(digits[b & 15]);
    }
    return s;
}

std::string TagName(uint32_t tag) {
    static const char* digits = "0123456789ABCDEF";
    std::string s = "0x";
    // Runs from the top four bits down and keeps leading zeros, so there are always eight digits:
    // 8 becomes "0x00000008". The shift has to be signed for the loop to end.
    for (int shift = 28; shift >= 0; shift -= 4) s.push_back(digits[(tag >> shift) & 15]);
    return s;
}

std::optional<uint32_t> ParseTagName(std::string_view text) {
    // Three to ten characters means the prefix and one to eight digits, so the sum below cannot
    // overflow 32 bits.
    if (text.size() < 3 || text.size() > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return std::nullopt;
    uint32_t v = 0;
    for (char c : text.substr(2)) {
        const int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    return v;
}

std::optional<uint32_t> ParseNumber32(const nlohmann::json& j) {
    // Unsigned is asked first because is_number_integer is true for unsigned numbers as well; a
    // huge one read as int64_t could turn negative.
    if (j.is_number_unsigned()) {
        const auto v = j.get<uint64_t>();
        if (v > std::numeric_limits<uint32_t>::max()) return std::nullopt;
        return static_cast<uint32_t>(v);
    }
    if (j.is_number_integer()) {
        const auto v = j.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<uint32_t>::max())
            return std::nullopt;
        // A negative number keeps its 32-bit pattern: -1 becomes 0xFFFFFFFF.
        return static_cast<uint32_t>(v);
    }
    if (j.is_string()) return ParseTagName(j.get_ref<const std::string&>());
    return std::nullopt;
}

namespace {

std::optional<int64_t> WholeNumber(const nlohmann::json& j) {
    if (j.is_number_integer()) {
        // Above the int64_t maximum the conversion would wrap to a negative number and might pass
        // a caller's range check. Fractions and forms like 1.0 are not integers to the JSON
        // library and fail too.
        if (j.is_number_unsigned() &&
            j.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return j.get<int64_t>();
    }
    return std::nullopt;
}

fw::Variant Int16Value(const nlohmann::json& j, std::string* error) {
    const auto v = WholeNumber(j);
    if (!v || *v < -32768 || *v > 32767) {
        *error = "a 16-bit integer expected";
        return {};
    }
    return fw::Variant(static_cast<int16_t>(*v));
}

fw::Variant Int32Value(const nlohmann::json& j, std::string* error) {
    const auto v = WholeNumber(j);
    if (!v || *v < std::numeric_limits<int32_t>::min() ||
        *v > std::numeric_limits<uint32_t>::max()) {
        *error = "a 32-bit integer expected";
        return {};
    }
    // The range takes in both signed and unsigned spellings, and the casts keep the bits:
    // 4294967295 is stored as -1.
    return fw::Variant(static_cast<int32_t>(static_cast<uint32_t>(*v)));
}

fw::Variant TextValue(const nlohmann::json& j, std::string* error) {
    if (!j.is_string()) {
        *error = "a text expected";
        return {};
    }
    return fw::Variant(fw::FromUtf8(j.get_ref<const std::string&>()));
}

fw::Variant BoolValue(const nlohmann::json& j, std::string* error) {
    if (!j.is_boolean()) {
        *error = "true or false expected";
        return {};
    }
    return fw::Variant(j.get<bool>());
}

fw::Variant BytesValue(const nlohmann::json& j, std::string* error) {
    if (j.is_string()) {
        // Text that is not hexadecimal falls through to the same message as a value that is no
        // text.
        if (auto b = ParseHex(j.get_ref<const std::string&>())) return fw::Variant(std::move(*b));
    }
    *error = "hexadecimal bytes expected (\"2d00 4100\")";
    return {};
}

}  // namespace

// The error pointer must not be null and is written only on failure. A failure returns an empty
// Variant, as {"empty": ...} does on success, so only the message tells the two apart.
fw::Variant ValueFromJson(uint32_t tag, const nlohmann::json& j, std::string* error) {
    if (j.is_object()) {
        if (j.size() != 1) {
            *error =
                "an explicit value has exactly one of text, i16, i32, bool, bytes, double, empty, "
                "null";
            return {};
        }
        const auto it = j.begin();
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        // An explicit form wins over the tag: {"bool": true} under a text tag stays a boolean.
        if (key == "text") return TextValue(v, error);
        if (key == "i16") return Int16Value(v, error);
        if (key == "i32") return Int32Value(v, error);
        if (key == "bool") return BoolValue(v, error);
        if (key == "bytes") return BytesValue(v, error);
        if (key == "double") {
            if (v.is_number()) return fw::Variant(v.get<double>());
            *error = "a number expected";
            return {};
        }
        // What stands beside "empty" or "null" is not looked at.
        if (key == "empty") return fw::Variant();
        if (key == "null") return fw::Variant(fw::NullValue{});
        *error = "unknown value form '" + key + "'";
        return {};
    }
    // For 0x3A000008 the low half is 0x0008, so a text is expected. A bare JSON null fits none of
    // these types and fails.
    switch (tag::TypeOf(tag)) {
        case tag::kTypeInt16:
            return Int16Value(j, error);
        case tag::kTypeInt32:
            return Int32Value(j, error);
        case tag::kTypeText:
            return TextValue(j, error);
        case tag::kTypeBool:
            return BoolValue(j, error);
        case tag::kTypeBytes:
            return BytesValue(j, error);
        default:
            *error = "tag type " + TagName(tag::TypeOf(tag)) + " needs an explicit value form";
            return {};
    }
}

std::optional<fw::Variant> CoerceToTagType(uint32_t tag, const fw::Variant& value) {
    try {
        switch (tag::TypeOf(tag)) {
            case tag::kTypeInt16:
                return fw::Variant(value.AsInt16());
            case tag::kTypeInt32:
                return fw::Variant(value.AsInt32());
            case tag::kTypeText:
                return fw::Variant(value.AsText());
            case tag::kTypeBool:
                return fw::Variant(value.AsBool());
            case tag::kTypeBytes:
                return fw::Variant(value.AsBytes());
            default:
                // A type not listed here passes through unconverted.
                return value;
        }
    } catch (const fw::AppError&) {
        return std::nullopt;
    }
}

// The two sides are not interchangeable: the stored value's type decides how the wanted one is
// read.
bool SameValue(const fw::Variant& stored, const fw::Variant& wanted) {
    try {
        const auto& r = stored.Raw();
        if (std::holds_alternative<bool>(r)) return std::get<bool>(r) == wanted.AsBool();
        // Both widths compare as 32 bits, so a stored 16-bit 5 equals a wanted 32-bit 5, and a
        // wanted 70000 is simply unequal.
        if (std::holds_alternative<int16_t>(r) || std::holds_alternative<int32_t>(r))
            return stored.AsInt32() == wanted.AsInt32();
        if (std::holds_alternative<double>(r)) return stored.AsDouble() == wanted.AsDouble();
        if (std::holds_alternative<fw::Text>(r)) return std::get<fw::Text>(r) == wanted.AsText();
        if (std::holds_alternative<fw::Bytes>(r)) return std::get<fw::Bytes>(r) == wanted.AsBytes();
        // Empty, null and object values are left to the Variant's own comparison.
        return stored == wanted;
    } catch (const fw::AppError&) {
        // A wanted value that cannot be read as the stored type is a mismatch, not an error for
        // the caller.
        return false;
    }
}

nlohmann::ordered_json ValueToJson(const fw::Variant& v) {
    const auto& r = v.Raw();
    if (auto* b = std::get_if<bool>(&r)) return *b;
    if (auto* i = std::get_if<int16_t>(&r)) return *i;
    if (auto* i = std::get_if<int32_t>(&r)) return *i;
    if (auto* d = std::get_if<double>(&r)) return *d;
    if (auto* t = std::get_if<fw::Text>(&r)) return fw::ToUtf8(*t);
    if (auto* b = std::get_if<fw::Bytes>(&r)) return nlohmann::ordered_json{{"bytes", ToHex(*b)}};
    if (auto* o = std::get_if<fw::ObjectRef>(&r)) {
        // Must come before the dereferences below; a null reference is written as null.
        if (!*o) return nullptr;
        nlohmann::ordered_json j;
        const auto kind = KindOf(**o);
        j["object"] = kind.empty() ? std::string("foreign") : std::string(kind);
        if (const std::string* ref = RefOf(**o)) j["ref"] = *ref;
        return j;
    }
    // Reached by empty and null values, which the journal therefore does not tell apart.
    return nullptr;
}

}  // namespace standin
