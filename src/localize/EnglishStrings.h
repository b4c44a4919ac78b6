#pragma once
// The built-in English string table as data, for code that cannot read the
// program's own resources (native builds, fakes). The one source of the texts
// is res/EnglishStrings.inc, which the program's STRINGTABLE also includes.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/Text.h"

namespace fw {

struct EnglishString {
    uint32_t id;
    TextView text;
};

// Every entry, in ascending id order.
std::span<const EnglishString> EnglishStrings();

// The English text of one id; nullopt when the table has no string for it.
std::optional<TextView> FindEnglishString(uint32_t id);

}  // namespace fw
