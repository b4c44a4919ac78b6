// The language libraries' sources in lang/: each translates every id of the
// English table, no other id, and keeps the blanks at either end of a text
// (callers concatenate texts as they are).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/LanguageTables.h"
#include "localize/EnglishStrings.h"

namespace fw {
namespace {

using testing::ReadStringTable;
using testing::StringTableSource;

bool LeadingBlank(const std::string& s) { return !s.empty() && s.front() == ' '; }
bool TrailingBlank(const std::string& s) { return !s.empty() && s.back() == ' '; }

TEST(TranslationsTest, EveryLibraryTranslatesEveryIdAndKeepsTheEndBlanks) {
    for (const char* code : testing::kTranslatedCodes) {
        const auto path = testing::LanguageSource(code);
        SCOPED_TRACE(path.string());
        ASSERT_TRUE(std::filesystem::exists(path));
        const StringTableSource table = ReadStringTable(path);
        EXPECT_EQ(table.size(), EnglishStrings().size());
        size_t differing = 0;
        for (const EnglishString& e : EnglishStrings()) {
            SCOPED_TRACE(e.id);
            const auto it = table.find(e.id);
            ASSERT_NE(it, table.end()) << "missing";
            const std::string english = ToUtf8(e.text);
            EXPECT_FALSE(it->second.empty());
            EXPECT_EQ(LeadingBlank(it->second), LeadingBlank(english));
            EXPECT_EQ(TrailingBlank(it->second), TrailingBlank(english));
            // A text that ends in the quote the caller closes keeps it there.
            EXPECT_EQ(it->second.back() == '\'', english.back() == '\'');
            if (it->second != english) ++differing;
        }
        // Names, "OK" and the like may stay; the wording itself is translated.
        EXPECT_GT(differing, EnglishStrings().size() * 3 / 4);
    }
}

}  // namespace
}  // namespace fw
