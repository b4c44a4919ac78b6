#include "selection/CsvAliasFile.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

using Lines = std::vector<std::string_view>;

TEST(CsvAliasFile, LinesEndAtCrOrCrLfButNotAtLfAlone) {
    struct Case {
        std::string_view bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a\nb\n"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a\n", "b"}},
        {"\r\n", {""}},
        {std::string_view("x\0y\r", 4), {std::string_view("x\0y", 3)}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCsvLines(c.bytes), c.lines) << c.bytes;
}

TEST(CsvAliasFile, AliasColumnIsTheFirstFieldReadingAliasAfterTrimmingSpaces) {
    struct Case {
        const char16_t* header;
        std::optional<int> column;
    };
    const Case cases[] = {
        {u"alias", 0},          {u"Name, Alias, Extension", 1}, {u"ALIAS,alias", 0},
        {u"x,,  aLiAs  ", 2},   {u"aliases", std::nullopt},     {u"\"alias\"", std::nullopt},
        {u"\talias", std::nullopt},  // only spaces are trimmed
        {u"a", std::nullopt},   {u"", std::nullopt},            {u"name,extension", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FindAliasColumn(c.header), c.column) << ToUtf8(c.header);
}

TEST(CsvAliasFile, AliasOfALineIsItsFieldAtTheColumnWithoutSurroundingSpaces) {
    struct Case {
        const char16_t* line;
        int column;
        std::optional<Text> alias;
    };
    const Case cases[] = {
        {u"User One,  user1 , 4101", 1, u"user1"},
        {u"\"quoted\",x", 0, u"\"quoted\""},
        {u"\"a,b\"", 1, u"b\""},
        {u"only", 1, std::nullopt},
        {u"", 0, std::nullopt},  // an empty line holds no alias, whatever the column
        {u"", 1, std::nullopt},
        {u"a,", 1, u""},
        {u" in ner ", 0, u"in ner"},
    };
    for (const Case& c : cases) EXPECT_EQ(AliasOfLine(c.line, c.column), c.alias) << ToUtf8(c.line);
}

}  // namespace
}  // namespace fw
