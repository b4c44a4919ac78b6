// The language libraries' sources in lang/: each translates every id of the
// English table, no other id, and keeps the blanks at either end of a text
// (callers concatenate texts as they are).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "localize/EnglishStrings.h"

namespace fw {
namespace {

using Table = std::map<uint32_t, std::string>;

// The STRINGTABLE entries of an .rc source: lines of the form  id, "text".
Table ReadStringTable(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    Table table;
    const std::regex entry(R"re(^\s*(\d+)\s*,\s*"(.*)"\s*$)re");
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "BEGIN") inTable = true;
        if (line == "END") inTable = false;
        std::smatch m;
        if (inTable && std::regex_match(line, m, entry)) {
            const auto id = static_cast<uint32_t>(std::stoul(m[1]));
            EXPECT_TRUE(table.emplace(id, m[2]).second) << "id " << id << " twice in " << path;
        }
    }
    return table;
}

bool LeadingBlank(const std::string& s) { return !s.empty() && s.front() == ' '; }
bool TrailingBlank(const std::string& s) { return !s.empty() && s.back() == ' '; }

TEST(TranslationsTest, EveryLibraryTranslatesEveryIdAndKeepsTheEndBlanks) {
    const std::filesystem::path folder = std::filesystem::path(FERROWIND_SOURCE_DIR) / "lang";
    for (const char* code : {"DEU", "FRA", "ESN", "JPN"}) {
        const auto path = folder / (std::string("Ferrowind_") + code + ".rc");
        SCOPED_TRACE(path.string());
        ASSERT_TRUE(std::filesystem::exists(path));
        const Table table = ReadStringTable(path);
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
