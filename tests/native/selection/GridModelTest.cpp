#include "selection/GridModel.h"

#include <gtest/gtest.h>

#include "platform/AppError.h"

namespace fw {
namespace {

constexpr int kAliasCol = 2;
constexpr int kObjectIdCol = 9;

TEST(GridModel, KeysFindTheirColumnsInAnyLetterCase) {
    const GridModel grid;
    struct Case {
        const char16_t* key;
        int col;
    };
    for (const Case& c : {Case{u"selected", 1}, Case{u"Selected", 1}, Case{u"Alias", 2}, Case{u"DisplayName", 3},
                          Case{u"FirstName", 4}, Case{u"LastName", 5}, Case{u"Extension", 6},
                          Case{u"HomeServer", 7}, Case{u"COS", 8}, Case{u"ObjectID", 9}, Case{u"OBJECTID", 9}, Case{u"Result", 10},
                          Case{u"", -1}, Case{u"Owner", -1}}) {
        EXPECT_EQ(grid.ColIndex(c.key), c.col) << ToUtf8(c.key);
    }
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.Cell(0, kObjectIdCol), u"ObjectID");
}

// The subscriber index follows every write to the ObjectID and Alias
// columns, so the duplicate test stays the scan it replaces: any row, header
// included; identifier texts exactly, aliases (for rows without identifier
// text) in any letter case.
TEST(GridModel, SubscriberIndexFollowsEveryWrite) {
    GridModel grid;
    EXPECT_TRUE(grid.HoldsSubscriber(u"ObjectID", u"x"));  // the header row counts
    EXPECT_FALSE(grid.HoldsSubscriber(u"objectid", u"x"));
    EXPECT_FALSE(grid.HoldsSubscriber(u"", u""));

    const int r = grid.AddRow(u"1");
    EXPECT_TRUE(grid.HoldsSubscriber(u"", u""));  // a new row's cells are empty until written
    grid.SetCell(r, kObjectIdCol, u"AbcDéfΣωЖ");
    EXPECT_FALSE(grid.HoldsSubscriber(u"", u""));
    EXPECT_TRUE(grid.HoldsSubscriber(u"AbcDéfΣωЖ", u"anyone"));
    EXPECT_FALSE(grid.HoldsSubscriber(u"abcDÉFσΩж", u"anyone"));  // one code unit apart: another subscriber

    grid.SetCell(r, kObjectIdCol, u"other");  // a rewrite forgets the old text
    EXPECT_FALSE(grid.HoldsSubscriber(u"AbcDéfΣωЖ", u""));
    EXPECT_TRUE(grid.HoldsSubscriber(u"other", u""));

    const int r2 = grid.AddRow(u"2");
    grid.SetCell(r2, kObjectIdCol, u"other");  // two rows with one text: one leaving keeps the other
    grid.SetCell(r2, kObjectIdCol, u"third");
    EXPECT_TRUE(grid.HoldsSubscriber(u"other", u""));

    // A row without identifier text holds the subscriber of its alias.
    const int r3 = grid.AddRow(u"3");
    grid.SetCell(r3, kAliasCol, u"Jsmith");
    EXPECT_TRUE(grid.HoldsSubscriber(u"", u"JSMITH"));
    EXPECT_FALSE(grid.HoldsSubscriber(u"", u"jdoe"));
    EXPECT_FALSE(grid.HoldsSubscriber(u"", u""));
    grid.SetCell(r2, kAliasCol, u"jdoe");  // an alias beside identifier text is no key
    EXPECT_FALSE(grid.HoldsSubscriber(u"", u"jdoe"));
    grid.SetCell(r3, kObjectIdCol, u"fourth");  // identifier text written after the alias replaces it as key
    EXPECT_FALSE(grid.HoldsSubscriber(u"", u"jsmith"));
    EXPECT_TRUE(grid.HoldsSubscriber(u"fourth", u""));
    grid.SetCell(r3, kObjectIdCol, u"");
    EXPECT_TRUE(grid.HoldsSubscriber(u"", u"jsmith"));

    grid.SetRows(2);  // dropping rows drops their keys
    EXPECT_FALSE(grid.HoldsSubscriber(u"third", u""));
    EXPECT_FALSE(grid.HoldsSubscriber(u"", u"jsmith"));
    EXPECT_TRUE(grid.HoldsSubscriber(u"other", u""));

    grid.SetRows(1);
    EXPECT_FALSE(grid.HoldsSubscriber(u"other", u""));
    EXPECT_TRUE(grid.HoldsSubscriber(u"ObjectID", u""));
    EXPECT_EQ(grid.Rows(), 1);
}

TEST(GridModel, OutOfRangeCellsRaiseAndLeaveTheModelAlone) {
    GridModel grid;
    EXPECT_THROW(grid.Cell(1, 0), AppError);
    EXPECT_THROW(grid.SetCell(0, kGridColumnCount, u"x"), AppError);
    EXPECT_THROW(grid.SetCheckState(-1, 1, 1), AppError);
    EXPECT_THROW(grid.SetCurrent(0, -1), AppError);
    EXPECT_THROW(grid.SetCols(kGridColumnCount + 1), AppError);
    EXPECT_THROW(grid.SetResult(0, RowResult::Done, u"x"), AppError);  // the header has no result
    grid.SetRows(0);
    EXPECT_EQ(grid.Rows(), 1);
}

}  // namespace
}  // namespace fw
