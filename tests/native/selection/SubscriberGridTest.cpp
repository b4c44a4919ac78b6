// The grid's operations against the stand-in directory: which subscribers
// become rows and with what, the duplicate test, totals, ticks and clicks.
#include "selection/SubscriberGrid.h"

#include "SelectionTestSupport.h"
#include "common/GridTicks.h"

namespace fw::testing {
namespace {

using nlohmann::json;

// Identifiers of "upper" and "lower" give texts that differ only in letter
// case ("AnBCDEFGHI" / "anBCDEFGHI"); "sigma" and "SIGMA" differ in a Greek
// letter's case only; "noid1" and "noid2" have no identifier text.
json Fixture() {
    return json::parse(R"({
      "server": {"homeServerId": 1001},
      "classesOfService": [{"alias": "staff", "displayName": "Staff"}],
      "subscribers": [
        {"alias": "jsmith", "firstName": "John", "lastName": "Smith", "displayName": "Smith, John",
         "homeServer": "MAIN", "cos": "staff", "extension": "4101",
         "id": "1d00 4200 4300 4400 4500 4600 4700 4800 4900 4a00"},
        {"alias": "nocos", "lastName": "Doe", "cos": null, "extension": "4102"},
        {"alias": "kind6", "kind": 6, "extension": "4103"},
        {"alias": "nokind", "tags": {"0x61810002": null}, "extension": "4104"},
        {"alias": "upper", "id": "1400 4100 4200 4300 4400 4500 4600 4700 4800 4900", "extension": "4105"},
        {"alias": "lower", "id": "3400 4100 4200 4300 4400 4500 4600 4700 4800 4900", "extension": "4106"},
        {"alias": "sigma", "id": "1400 4100 4200 4300 4400 c303 4600 4700 4800 4900", "extension": "4107"},
        {"alias": "SIGMA2", "id": "1400 4100 4200 4300 4400 a303 4600 4700 4800 4900", "extension": "4108"},
        {"alias": "noid1", "id": null, "extension": "4109"},
        {"alias": "noid2", "id": null, "extension": "4110"},
        {"alias": "broken", "extension": "4111"}
      ],
      "faults": [
        {"on": "Subscriber.Get", "ref": "broken", "tag": "0x3A060008"}
      ]
    })");
}

class SubscriberGridTest : public SelectionTest {
protected:
    void SetUp() override { Load(Fixture()); }

    void Offer(std::u16string_view alias) {
        const Subscriber s = SubscriberOf(alias);
        grid.AddSubscriberRow(s, s.GetCallHandler());
    }
    const Text& CellOf(int row, std::u16string_view key) const { return model.Cell(row, GridColumnOf(key)); }
};

TEST_F(SubscriberGridTest, ARowHoldsTheSubscriberTicked) {
    Offer(u"jsmith");
    ASSERT_EQ(model.RowCount(), 1);
    // The identifier 1d 00 42 00 43 00 ... 4a 00 in its text form.
    const std::vector<Text> expected = {u"1",     u"",     u"jsmith", u"Smith, John", u"John", u"Smith",
                                        u"4101",  u"MAIN", u"Staff",  u"JoCDEFGHIJ",  u""};
    for (int c = 0; c < kGridColumnCount; ++c) EXPECT_EQ(model.Cell(1, c), expected[static_cast<size_t>(c)]) << c;
    EXPECT_TRUE(test_support::IsTicked(model, 1));
}

TEST_F(SubscriberGridTest, ValuesThatCannotBeReadLeaveTheirCellEmpty) {
    json f = Fixture();
    f["faults"].push_back({{"on", "ClassOfService.Get"}, {"ref", "staff"}});
    Load(f);
    Offer(u"nocos");   // no class of service, no first name
    Offer(u"jsmith");  // its class of service's display name fails
    Offer(u"broken");  // its first name fails
    ASSERT_EQ(Aliases(), (std::vector<std::string>{"nocos", "jsmith", "broken"}));
    EXPECT_EQ(CellOf(1, u"cos"), u"");
    EXPECT_EQ(CellOf(1, u"firstname"), u"");
    EXPECT_EQ(CellOf(1, u"lastname"), u"Doe");
    EXPECT_EQ(CellOf(2, u"cos"), u"");
    EXPECT_EQ(CellOf(3, u"firstname"), u"");
    EXPECT_EQ(CellOf(3, u"extension"), u"4111");
}

TEST_F(SubscriberGridTest, RefusedAndDuplicateSubscribersLeaveNoTrace) {
    struct Case {
        const char* what;
        std::vector<std::u16string_view> offered;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"kind 6", {u"kind6"}, {}},
        {"kind unreadable", {u"nokind"}, {}},
        {"same subscriber twice", {u"jsmith", u"jsmith"}, {"jsmith"}},
        // Identifier texts are bytes, not words: a letter-case pair is two subscribers.
        {"identifier texts differing in letter case", {u"upper", u"lower", u"upper"}, {"upper", "lower"}},
        {"... in a Greek letter's case", {u"sigma", u"SIGMA2"}, {"sigma", "SIGMA2"}},
        // Without identifier text the alias tells subscribers apart.
        {"two subscribers without identifier", {u"noid1", u"noid2"}, {"noid1", "noid2"}},
        {"one without identifier twice", {u"noid1", u"noid2", u"noid1"}, {"noid1", "noid2"}},
    };
    for (const Case& c : cases) {
        grid.ClearGrid();
        for (auto alias : c.offered) Offer(alias);
        EXPECT_EQ(Aliases(), c.rows) << c.what;
    }
}

TEST_F(SubscriberGridTest, ASecondOfferChangesNotEvenTheTick) {
    Offer(u"jsmith");
    grid.UnselectAll(grid.AllRows());
    Offer(u"jsmith");
    EXPECT_EQ(model.RowCount(), 1);
    EXPECT_FALSE(test_support::IsTicked(model, 1));
}

TEST_F(SubscriberGridTest, HiddenNumbersCountRowsAndStartAgainAfterClearGrid) {
    for (auto a : {u"jsmith", u"nocos", u"upper"}) Offer(a);
    EXPECT_EQ(CellOf(3, u"objectid").empty(), false);
    EXPECT_EQ(model.Cell(1, 0) + model.Cell(2, 0) + model.Cell(3, 0), u"123");
    grid.ClearGrid();
    Offer(u"upper");
    EXPECT_EQ(model.Cell(1, 0), u"1");
    EXPECT_EQ(model.RowCount(), 1);  // no header row: the headers are the column table's
}

TEST_F(SubscriberGridTest, TotalsFollowTheRowsNotTheTicks) {
    grid.SelectAll(grid.AllRows());  // empty grid: nothing happens
    EXPECT_EQ(view.repaints, 0);
    EXPECT_FALSE(view.logOutEnabled);

    {
        const SubscriberGrid::NoticesHeld held(grid);  // as the add holds them
        for (auto a : {u"jsmith", u"nocos", u"upper"}) Offer(a);
        EXPECT_EQ(view.usersInGrid, u"0");  // told when the add ends
    }
    grid.UnselectAll(grid.AllRows());
    EXPECT_EQ(view.usersInGrid, u"3");
    EXPECT_TRUE(view.logOutEnabled);
    EXPECT_TRUE(view.resyncEnabled);
    for (int r = 1; r <= 3; ++r) EXPECT_FALSE(test_support::IsTicked(model, r));
    grid.SelectAll(grid.AllRows());
    for (int r = 1; r <= 3; ++r) EXPECT_TRUE(test_support::IsTicked(model, r));

    grid.ClearGrid();
    EXPECT_EQ(model.RowCount(), 0);
    EXPECT_EQ(view.usersInGrid, u"0");
    EXPECT_FALSE(view.logOutEnabled);
    EXPECT_FALSE(view.resyncEnabled);
    EXPECT_FALSE(view.selectFailedEnabled);
}

// Select All is one change: the window repaints once, whatever the rows.
TEST_F(SubscriberGridTest, SelectAllRepaintsOnce) {
    {
        const SubscriberGrid::NoticesHeld held(grid);
        for (auto a : {u"jsmith", u"nocos", u"upper", u"lower"}) Offer(a);
    }
    grid.SetFilter({.text = u"", .show = ShowRows::Ticked});
    grid.UnselectAll(grid.AllRows());
    view.notices.clear();
    view.repaints = view.rowRepaints = 0;
    grid.SelectAll(grid.AllRows());
    EXPECT_EQ(view.repaints, 1);
    EXPECT_EQ(view.rowRepaints, 0);
    ASSERT_EQ(view.notices.size(), 1u);
    EXPECT_TRUE(view.notices[0].ticks);
    EXPECT_TRUE(view.notices[0].shown);
    EXPECT_EQ(grid.Shown().Count(), 4);  // "Show ticked" followed in the same change
}

// A run's start clears the results: a repaint of the whole list when there
// were some, none when there were none (a first run pays no paint for it).
TEST_F(SubscriberGridTest, ClearingResultsRepaintsOnlyWhenThereWereSome) {
    Offer(u"jsmith");
    Offer(u"upper");
    view.notices.clear();
    grid.ClearResults();
    EXPECT_TRUE(view.notices.empty());

    grid.SetResult(2, RowResult::Done, {});
    view.notices.clear();
    grid.ClearResults();
    ASSERT_EQ(view.notices.size(), 1u);
    EXPECT_TRUE(view.notices[0].results);
    EXPECT_EQ(view.notices[0].row, 0);
    EXPECT_FALSE(model.HasResults());
}

TEST_F(SubscriberGridTest, ClickInvertsTheTickOfATextCellOfARowOnly) {
    Offer(u"jsmith");
    struct Case {
        int row, col;
        bool tickedBefore, tickedAfter;
    };
    const Case cases[] = {
        {1, 2, true, false}, {1, 8, false, true}, {1, 9, true, false}, {1, 10, false, true},
        {0, 2, true, true},  {2, 2, true, true},                             // no such row
        {1, 0, true, true},  {1, 1, true, true}, {1, 1, false, false},       // number and check-box columns
    };
    for (const Case& c : cases) {
        grid.SetTick(1, c.tickedBefore);
        grid.ClickCell(c.row, c.col);
        EXPECT_EQ(model.Ticked(1), c.tickedAfter) << c.row << "," << c.col;
    }
}

TEST_F(SubscriberGridTest, TheBoxAndSpaceToggleOnceAndRepaintTheirRowAlone) {
    Offer(u"jsmith");
    view.repaints = view.rowRepaints = 0;
    grid.ToggleRow(1);
    EXPECT_FALSE(test_support::IsTicked(model, 1));
    grid.ToggleRow(1);
    EXPECT_TRUE(test_support::IsTicked(model, 1));
    grid.ToggleRow(0);  // no row
    grid.ToggleRow(2);  // no such row
    EXPECT_EQ(model.TickedCount(), 1);
    EXPECT_EQ(view.rowRepaints, 2);
    EXPECT_EQ(view.repaints, 0);
}

}  // namespace
}  // namespace fw::testing
