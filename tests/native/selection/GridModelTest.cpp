#include "selection/GridModel.h"

#include <gtest/gtest.h>

#include "platform/AppError.h"

namespace fw {
namespace {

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

// The identifier index follows every write to the ObjectID column, so the
// duplicate test stays the scan it replaces: any row, header included, any
// letter case.
TEST(GridModel, IdentifierIndexFollowsEveryWrite) {
    GridModel grid;
    EXPECT_TRUE(grid.HasObjectIdText(u"objectid"));  // the header row counts
    EXPECT_FALSE(grid.HasObjectIdText(u""));

    const int r = grid.AddRow(u"1");
    EXPECT_TRUE(grid.HasObjectIdText(u""));  // a new row's cell is empty until written
    grid.SetCell(r, kObjectIdCol, u"AbcDéfΣωЖ");
    EXPECT_FALSE(grid.HasObjectIdText(u""));
    EXPECT_TRUE(grid.HasObjectIdText(u"abcDÉFσΩж"));  // letters beyond ASCII fold too
    EXPECT_FALSE(grid.HasObjectIdText(u"abcdef"));

    grid.SetCell(r, kObjectIdCol, u"other");  // a rewrite forgets the old text
    EXPECT_FALSE(grid.HasObjectIdText(u"AbcDéfΣωЖ"));
    EXPECT_TRUE(grid.HasObjectIdText(u"OTHER"));

    const int r2 = grid.AddRow(u"2");
    grid.SetCell(r2, kObjectIdCol, u"Other");  // two rows with one text: one leaving keeps the other
    grid.SetCell(r2, kObjectIdCol, u"third");
    EXPECT_TRUE(grid.HasObjectIdText(u"other"));

    grid.SetRows(2);  // dropping rows drops their texts
    EXPECT_FALSE(grid.HasObjectIdText(u"third"));
    EXPECT_TRUE(grid.HasObjectIdText(u"other"));

    grid.SetRows(1);
    EXPECT_FALSE(grid.HasObjectIdText(u"other"));
    EXPECT_TRUE(grid.HasObjectIdText(u"ObjectID"));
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
