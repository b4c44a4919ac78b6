#include "win32/Win32Collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fakes/FakeCollation.h"
#include "selection/ShownRows.h"

namespace fw {
namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

std::vector<uint8_t> KeyOf(const ICollation& collation, TextView text) {
    std::vector<uint8_t> key;
    collation.AppendSortKey(text, key);
    return key;
}

// Unsigned bytes, a key that is the start of the other first.
int CompareKeys(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The ordinal fake and the locale's order agree on plain words of letters
// in either case, which is what the native tests sort; beyond them the
// adapter follows the locale.
TEST(Win32Collation, AgreesWithTheOrdinalFakeOnPlainWordsAndFollowsTheLocaleBeyond) {
    const Win32Collation real;
    const OrdinalCollation fake;
    const std::vector<Text> words = {u"adams", u"Adams", u"ADAMSON", u"b", u"bsmith", u"Bsmith", u"carla",
                                     u"dave",  u"jsmith", u"Smith", u"smith", u"smithy", u"zola", u""};
    for (const Text& a : words)
        for (const Text& b : words)
            EXPECT_EQ(Sign(real.Compare(a, b)), Sign(fake.Compare(a, b))) << ToUtf8(a) << " / " << ToUtf8(b);
    // An accented letter sorts with its base letter, not after every ASCII letter.
    EXPECT_LT(real.Compare(u"\u00e9mile", u"zola"), 0);
    EXPECT_GT(fake.Compare(u"\u00e9mile", u"zola"), 0);
    // Views that do not end in a NUL are compared by their length.
    const Text both = u"smithjones";
    EXPECT_EQ(real.Compare(TextView(both).substr(0, 5), u"SMITH"), 0);
}

// Words on which the locale's order is not the code units' order: letter
// case, accents, the hyphen and the apostrophe (which the word sort weighs
// apart from the letters), digits, blanks, expansions, the empty text, and
// texts whose keys do not fit the adapter's first buffer.
std::vector<Text> TrickyWords() {
    std::vector<Text> words = {
        u"",        u"a",       u"A",         u"ab",         u"co-op",     u"coop",     u"Coop",
        u"co'op",   u"co op",   u"O'Neil",    u"ONeil",      u"oneil",     u"o-neil",   u"O'Neil, Lukas",
        u"Oneil, Lukas", u"\u00e9mile", u"Emile", u"emile", u"\u00c9mile", u"eMile", u"zola",
        u"Zo\u00eb", u"zoe",    u"item2",     u"item10",     u"item 10",   u"1",        u"10",
        u"9",       u"-",       u"'",         u"Stra\u00dfe", u"strasse",  u"\u00e6",   u"ae",
        u"smith",   u"Smith",   u"SMITH",     u"smithy",     u"M\u00fcller", u"Mueller", u"Muller",
    };
    const Text longWord(300, u'k');
    words.push_back(longWord + u"a");
    words.push_back(longWord + u"B");
    words.push_back(longWord);
    return words;
}

TEST(Win32Collation, SortKeysOrderTextsAsCompareDoes) {
    const Win32Collation real;
    const std::vector<Text> words = TrickyWords();
    std::vector<std::vector<uint8_t>> keys;
    for (const Text& w : words) keys.push_back(KeyOf(real, w));
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t j = 0; j < words.size(); ++j)
            EXPECT_EQ(CompareKeys(keys[i], keys[j]), Sign(real.Compare(words[i], words[j])))
                << ToUtf8(words[i]) << " / " << ToUtf8(words[j]);
    // The locale, not code units: an accented name with its letter, the
    // letter case ignored.
    EXPECT_LT(CompareKeys(KeyOf(real, u"\u00e9mile"), KeyOf(real, u"zola")), 0);
    EXPECT_EQ(KeyOf(real, u"SMITH"), KeyOf(real, u"smith"));
    // A key is appended after what the buffer holds; a view is read by its length.
    std::vector<uint8_t> appended = {7, 7};
    const Text both = u"smithjones";
    real.AppendSortKey(TextView(both).substr(0, 5), appended);
    ASSERT_GT(appended.size(), 2u);
    EXPECT_EQ(std::vector<uint8_t>(appended.begin() + 2, appended.end()), KeyOf(real, u"smith"));
}

// The view's sort of a text column, by keys, gives what sorting the rows one
// Compare at a time gives, ties in add order, both ways: texts mostly
// different (a key a row) and texts that repeat (a key a distinct text).
TEST(Win32Collation, TheShownRowsSortByKeysIsTheCompareOrder) {
    const Win32Collation real;
    const std::vector<Text> words = TrickyWords();
    constexpr int kDisplayCol = GridColumnOf(u"displayname");
    for (int copies : {1, 12}) {
        SCOPED_TRACE(copies);
        GridModel grid;
        std::vector<Text> texts;
        for (int i = 0; i < copies; ++i) {
            for (const Text& w : words) {
                grid.SetCell(grid.AddRow(ToDecimal(grid.RowCount() + 1)), kDisplayCol, w);
                texts.push_back(w);
            }
        }
        ShownRows view(grid, real);
        for (bool down : {false, true}) {
            SCOPED_TRACE(down ? "descending" : "ascending");
            view.SortBy(kDisplayCol);
            std::vector<int32_t> expected(texts.size());
            for (size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int32_t>(i + 1);
            std::stable_sort(expected.begin(), expected.end(), [&](int32_t a, int32_t b) {
                const int c = real.Compare(texts[static_cast<size_t>(a - 1)], texts[static_cast<size_t>(b - 1)]);
                return down ? c > 0 : c < 0;
            });
            EXPECT_EQ(std::vector<int32_t>(view.Rows().begin(), view.Rows().end()), expected);
        }
    }
}

}  // namespace
}  // namespace fw
