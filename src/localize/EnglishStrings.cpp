#include "localize/EnglishStrings.h"

#include <algorithm>

namespace fw {
namespace {

// The .inc holds UTF-8 narrow literals; the u"" prefix makes each a UTF-16 one.
#define FW_STRING(id, text) EnglishString{id, u"" text},
constexpr EnglishString kEnglishStrings[] = {
#include "../../res/EnglishStrings.inc"
};
#undef FW_STRING

// A string resource stores an empty text as "no string", and ids are 16-bit.
constexpr bool WellFormed() {
    for (size_t i = 0; i < std::size(kEnglishStrings); ++i) {
        if (kEnglishStrings[i].text.empty() || kEnglishStrings[i].id > 0xFFFF) return false;
        if (i > 0 && kEnglishStrings[i - 1].id >= kEnglishStrings[i].id) return false;
    }
    return true;
}
static_assert(WellFormed(), "EnglishStrings.inc: one non-empty text per 16-bit id, ids ascending");

}  // namespace

std::span<const EnglishString> EnglishStrings() {
    return kEnglishStrings;
}

std::optional<TextView> FindEnglishString(uint32_t id) {
    const auto it = std::lower_bound(std::begin(kEnglishStrings), std::end(kEnglishStrings), id,
                                     [](const EnglishString& e, uint32_t v) { return e.id < v; });
    if (it == std::end(kEnglishStrings) || it->id != id) return std::nullopt;
    return it->text;
}

}  // namespace fw
