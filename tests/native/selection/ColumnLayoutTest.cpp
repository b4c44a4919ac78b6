// The grid's columns and sort as the window remembers them: written and
// read back the same, and a stored text that is not sane (hand-edited, from
// another version, cut short) read as nothing, never half applied.
#include "selection/ColumnLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fw {
namespace {

TEST(ColumnLayout, TheDesignedLayoutPutsTheResultBesideTheAliasAtTheTablesWidths) {
    const ColumnLayout designed = DesignedColumnLayout();
    EXPECT_EQ(ColumnLayoutText(designed),
              u"selected:16,alias:99,result:160,displayname:131,firstname:86,lastname:99,extension:92,"
              u"homeserver:118,cos:107");
    // Pins the written text and the reader to each other: a column renamed on one side alone would
    // show here.
    EXPECT_EQ(ReadColumnLayout(ColumnLayoutText(designed)), designed);
}

TEST(ColumnLayout, AnOrderAndWidthsComeBackAsTheyWere) {
    ColumnLayout moved = DesignedColumnLayout();
    // Reversing the order leaves the widths where they are, because widths96 is indexed by list
    // column and not by position on screen. That is why the cos width below turns up first in the
    // text.
    std::reverse(moved.order.begin(), moved.order.end());  // the check boxes last, too
    // The two ends of the accepted range: 0 is a valid width and must not read as missing, and
    // kMaxColumnWidth96 is 32767, one below the 32768 refused further down.
    moved.widths96[static_cast<size_t>(ListColumnOf(kAliasCol))] = 0;
    moved.widths96[static_cast<size_t>(ListColumnOf(kCosCol))] = kMaxColumnWidth96;
    const Text text = ColumnLayoutText(moved);
    EXPECT_TRUE(text.starts_with(u"cos:32767,homeserver:")) << ToUtf8(text);
    EXPECT_EQ(ReadColumnLayout(text), moved);
}

TEST(ColumnLayout, AnyLetterCaseAndBlanksAroundThePartsRead) {
    const std::optional<ColumnLayout> read = ReadColumnLayout(
        u" Alias : 120 ,SELECTED:20,result:160,displayname:131,firstname:86,lastname:99,extension:92,"
        u"homeserver:118,COS:107 ");
    // An assertion and not an expectation, since the lines below dereference the result.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->order[0], ListColumnOf(kAliasCol));
    EXPECT_EQ(read->order[1], ListColumnOf(kSelectedCol));
    // Alias stands first in the order, yet its width is still found under its own list column.
    EXPECT_EQ(read->widths96[static_cast<size_t>(ListColumnOf(kAliasCol))], 120);
}

TEST(ColumnLayout, ATextThatIsNotSaneReadsAsNothing) {
    // The seven columns after selected and alias. With those two in front the text has all nine,
    // so a case built on it is refused for the fault it names and not for a wrong count.
    const Text rest = u",result:160,displayname:131,firstname:86,lastname:99,extension:92,homeserver:118,cos:107";
    const struct {
        const char* what;
        Text text;
    } cases[] = {
        {"empty", u""},
        {"a column short", u"selected:16,alias:99,result:160,displayname:131,firstname:86,lastname:99,extension:92,"
                           u"homeserver:118"},
        {"a column too many", u"selected:16,alias:99" + rest + u",objectid:60"},
        {"an unknown column", u"selected:16,nickname:99" + rest},
        {"a hidden column", u"selected:16,objectid:99" + rest},
        {"a column twice", u"selected:16,selected:99" + rest},
        {"a negative width", u"selected:16,alias:-99" + rest},
        {"a width past the limit", u"selected:16,alias:32768" + rest},
        {"a width that overflows", u"selected:16,alias:99999999999" + rest},
        {"no width", u"selected:16,alias" + rest},
        {"an empty width", u"selected:16,alias:" + rest},
        {"a width that is no number", u"selected:16,alias:9x" + rest},
        {"a fraction", u"selected:16,alias:9.5" + rest},
        {"an empty part", u"selected:16,,alias:99" + rest},
        {"a trailing comma", u"selected:16,alias:99" + rest + u","},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ReadColumnLayout(c.text).has_value()) << ToUtf8(c.text);
    }
}

TEST(GridSort, EachShownColumnEitherWayComesBackAndNonsenseReadsAsNothing) {
    // Covers each shown column in both directions, so a column added to kShownColumns is tested
    // without a change here.
    for (const int col : kShownColumns) {
        for (const bool descending : {false, true}) {
            const GridSort sort{.col = col, .descending = descending};
            EXPECT_EQ(ReadGridSort(GridSortText(sort)), sort) << ToUtf8(GridSortText(sort));
        }
    }
    EXPECT_EQ(GridSortText({.col = kExtensionCol, .descending = true}), u"extension,descending");
    // Ascending is the default and is left out of the text, though the reader accepts the word, as
    // the mixed-case line below shows.
    EXPECT_EQ(GridSortText({.col = kExtensionCol}), u"extension");
    EXPECT_EQ(GridSortText({}), u"");
    // Empty text is a valid sort, the default one, so the reader returns a value. This differs
    // from the column layout, where empty text reads as nothing.
    EXPECT_EQ(ReadGridSort(u""), GridSort{});
    EXPECT_EQ(ReadGridSort(u" Alias , Ascending "), (GridSort{.col = kAliasCol}));
    // A hidden column is refused like an unknown one. A comma promises a direction, so "alias,"
    // fails although "alias" alone would read.
    for (const Text bad : {u"nickname", u"objectid", u"alias,upwards", u"alias,descending,again", u",descending",
                           u"alias,"}) {
        EXPECT_FALSE(ReadGridSort(bad).has_value()) << ToUtf8(bad);
    }
}

}  // namespace
}  // namespace fw
