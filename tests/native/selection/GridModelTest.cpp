#include "selection/GridModel.h"

#include <gtest/gtest.h>

#include "platform/AppError.h"

namespace fw {
namespace {

TEST(GridModel, KeysFindTheirColumnsAtCompileTime) {
    struct Case {
        const char16_t* key;
        int col;
    };
    for (const Case& c : {Case{u"selected", 1}, Case{u"alias", 2}, Case{u"displayname", 3}, Case{u"firstname", 4},
                          Case{u"lastname", 5}, Case{u"extension", 6}, Case{u"homeserver", 7}, Case{u"cos", 8},
                          Case{u"objectid", 9}, Case{u"result", 10}, Case{u"", 0}, Case{u"owner", -1}}) {
        EXPECT_EQ(GridColumnOf(c.key), c.col) << ToUtf8(c.key);
    }
    static_assert(kAliasCol == 2 && kObjectIdCol == 9);
    const GridModel grid;
    EXPECT_EQ(grid.RowCount(), 0);  // no header row: headers are the column table's
}

// The subscriber index follows every write to the ObjectID and Alias
// columns, so the duplicate test stays the scan it replaces: any row;
// identifier texts exactly, aliases (for rows without identifier text) in
// any letter case.
TEST(GridModel, SubscriberIndexFollowsEveryWrite) {
    GridModel grid;
    EXPECT_FALSE(grid.HoldsSubscriber(u"ObjectID", u"x"));  // no header row to count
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

    grid.SetRowCount(1);  // dropping rows drops their keys
    EXPECT_FALSE(grid.HoldsSubscriber(u"third", u""));
    EXPECT_FALSE(grid.HoldsSubscriber(u"", u"jsmith"));
    EXPECT_TRUE(grid.HoldsSubscriber(u"other", u""));

    grid.SetRowCount(0);
    EXPECT_FALSE(grid.HoldsSubscriber(u"other", u""));
    EXPECT_EQ(grid.RowCount(), 0);
}

// The ticked count is kept as ticks change, rows go and the grid is cleared.
TEST(GridModel, TheTickedCountFollowsEveryTick) {
    GridModel grid;
    for (int i = 0; i < 4; ++i) grid.SetCheckState(grid.AddRow(u"n"), kSelectedCol, kTicked);
    grid.SetCheckState(2, kSelectedCol, kUnticked);
    grid.SetCheckState(3, kSelectedCol, kTicked);  // again: no change
    grid.SetCheckState(3, kSelectedCol, 2);        // any state but 1 is not ticked
    grid.SetCheckState(1, kResultCol, kTicked);    // another column's check
    EXPECT_EQ(grid.TickedCount(), 2);
    EXPECT_EQ(grid.TickedFrom(2), 1);
    grid.SetRowCount(3);
    EXPECT_EQ(grid.TickedCount(), 1);
    grid.SetRowCount(0);
    EXPECT_EQ(grid.TickedCount(), 0);
}

TEST(GridModel, OutOfRangeCellsRaiseAndLeaveTheModelAlone) {
    GridModel grid;
    EXPECT_THROW(grid.Cell(1, 0), AppError);
    grid.AddRow(u"1");
    EXPECT_THROW(grid.Cell(0, 0), AppError);  // rows are numbered from 1
    EXPECT_THROW(grid.SetCell(1, kGridColumnCount, u"x"), AppError);
    EXPECT_THROW(grid.SetCheckState(-1, 1, 1), AppError);
    EXPECT_THROW(grid.SetResult(0, RowResult::Done), AppError);
    EXPECT_THROW(grid.SetResult(2, RowResult::Done), AppError);
    grid.SetRowCount(-1);
    EXPECT_EQ(grid.RowCount(), 0);
}

}  // namespace
}  // namespace fw
