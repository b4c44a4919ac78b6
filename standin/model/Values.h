#pragma once
// Property values of directory objects: the tag list each object carries,
// hexadecimal byte text, and the JSON forms of values in fixtures and in the
// journal.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Variant.h"

namespace standin {

struct TagValue {
    uint32_t tag;
    fw::Variant value;
};

// A handful of tags per object: a flat list beats a map in size and speed.
class TagList {
public:
    const fw::Variant* Find(uint32_t tag) const;
    void Put(uint32_t tag, fw::Variant value);  // replaces or appends
    void Erase(uint32_t tag);
    const std::vector<TagValue>& Items() const { return items_; }
    void Reserve(size_t n) { items_.reserve(n); }

private:
    std::vector<TagValue> items_;
};

// "2d00 41 00" -> bytes; blanks are ignored, an odd digit count or another
// character fails.
std::optional<fw::Bytes> ParseHex(std::string_view text);
std::string ToHex(const fw::Bytes& bytes);
std::string TagName(uint32_t tag);  // "0x3A000008"
std::optional<uint32_t> ParseTagName(std::string_view text);

// A 32-bit number written as a JSON number (signed or unsigned) or as a
// "0x..." string; nullopt when it is neither.
std::optional<uint32_t> ParseNumber32(const nlohmann::json& j);

// A fixture's value for a tag: the natural JSON form of the tag's type
// (text, number, boolean, hex bytes) or an explicit {"text"|"i16"|"i32"|
// "bool"|"bytes"|"double"|"empty"|"null": ...}. Fails with a message.
fw::Variant ValueFromJson(uint32_t tag, const nlohmann::json& j, std::string* error);

// The value converted to the tag's own type, as the directory stores a write.
std::optional<fw::Variant> CoerceToTagType(uint32_t tag, const fw::Variant& value);

// Whether a stored value equals a wanted one, the wanted one read as the
// stored value's type (a Restrict argument true matches a stored boolean).
bool SameValue(const fw::Variant& stored, const fw::Variant& wanted);

// Journal form: text, number and boolean as themselves, bytes as {"bytes":
// hex}, empty and null as null, objects as {"object": kind, "ref": ref}.
nlohmann::ordered_json ValueToJson(const fw::Variant& v);

}  // namespace standin
