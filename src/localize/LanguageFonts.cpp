#include "localize/LanguageFonts.h"

namespace fw {
namespace {

struct FontRow {
    int32_t languageId;
    LanguageFont font;
};

// The faces are the fonts' native names.
constexpr FontRow kFonts[] = {
    {1028, {136, u"\u65B0\u7D30\u660E\u9AD4"}},                          // PMingLiU, Big5
    {1041, {128, u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF"}},       // MS PGothic, Shift-JIS
    {1042, {129, u"\uAD74\uB9BC"}},                                      // Gulim, Hangul
    {2052, {134, u"\u5B8B\u4F53"}},                                      // SimSun, GB2312
};

}  // namespace

LanguageFont FontForLanguage(int32_t languageId) {
    for (const FontRow& row : kFonts)
        if (row.languageId == languageId) return row.font;
    return LanguageFont{};
}

}  // namespace fw
