#include "selection/ShownRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fakes/FakeCollation.h"
#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakeResourceStrings.h"
#include "selection/CountsText.h"
#include "selection/SubscriberGrid.h"

namespace fw {
namespace {

enum Col { kSelected = 1, kAlias, kDisplay, kFirst, kLast, kExtension, kHomeServer, kCos, kObjectId, kResult };

struct RowData {
    const char16_t *alias, *display, *first, *last, *extension, *homeServer;
    bool ticked;
    RowResult result;
};

// Six subscribers whose keys tie, differ only in letter case, sit outside
// ASCII, or hold no number, in the order they were added.
constexpr RowData kRows[] = {
    {u"jsmith", u"John Smith", u"John", u"Smith", u"4150", u"Bravo", true, RowResult::Done},
    {u"adams", u"Amy Adams", u"Amy", u"Adams", u"310", u"alpha", true, RowResult::Failed},
    {u"Bsmith", u"Bob Smith", u"Bob", u"smith", u"4150", u"Bravo", false, RowResult::None},
    {u"carla", u"Carla Diaz", u"Carla", u"Diaz", u"99", u"alpha", true, RowResult::NotFound},
    {u"dave", u"Dave Ng", u"Dave", u"Ng", u"4150a", u"Charlie", true, RowResult::Done},
    {u"émile", u"Émile Zola", u"Émile", u"Zola", u"", u"alpha", false, RowResult::NotSubscriber},
};

GridModel SmallGrid() {
    GridModel g;
    for (const RowData& d : kRows) {
        const int r = g.AddRow(ToDecimal(g.RowCount() + 1));
        g.SetCell(r, kAlias, d.alias);
        g.SetCell(r, kDisplay, d.display);
        g.SetCell(r, kFirst, d.first);
        g.SetCell(r, kLast, d.last);
        g.SetCell(r, kExtension, d.extension);
        g.SetCell(r, kHomeServer, d.homeServer);
        g.SetCell(r, kObjectId, u"id" + ToDecimal(r));
        g.SetCheckState(r, kSelected, d.ticked ? kTicked : kUnticked);
        if (d.result != RowResult::None) g.SetResult(r, d.result, {std::nullopt, u"r"});
    }
    return g;
}

std::vector<int32_t> Shown(const ShownRows& v) { return {v.Rows().begin(), v.Rows().end()}; }

class ShownRowsTest : public ::testing::Test {
protected:
    GridModel grid = SmallGrid();
    OrdinalCollation collation;
    ShownRows view{grid, collation};
};

TEST_F(ShownRowsTest, FilterShowAndSortPickAndOrderTheRows) {
    struct Case {
        const char* name;
        const char16_t* text;
        ShowRows show;
        std::vector<int> clicks;  // header clicks, model columns, in turn
        std::vector<int32_t> shown;
    };
    const Case cases[] = {
        {"everything in add order", u"", ShowRows::All, {}, {1, 2, 3, 4, 5, 6}},
        {"text in any letter case, names", u"SMITH", ShowRows::All, {}, {1, 3}},
        {"text inside the extension", u"415", ShowRows::All, {}, {1, 3, 5}},
        {"text outside ASCII, other case", u"ÉMI", ShowRows::All, {}, {6}},
        {"first name only", u"amy", ShowRows::All, {}, {2}},
        {"home server is not searched", u"bravo", ShowRows::All, {}, {}},
        {"ticked", u"", ShowRows::Ticked, {}, {1, 2, 4, 5}},
        {"failed of the last run", u"", ShowRows::Failed, {}, {2, 4, 6}},
        {"text and Show together", u"smith", ShowRows::Ticked, {}, {1}},
        {"extension as a number, ties in add order", u"", ShowRows::All, {kExtension}, {6, 4, 2, 1, 3, 5}},
        {"extension descending, ties still in add order", u"", ShowRows::All, {kExtension, kExtension},
         {1, 3, 5, 2, 4, 6}},
        {"a third click sorts ascending again", u"", ShowRows::All, {kExtension, kExtension, kExtension},
         {6, 4, 2, 1, 3, 5}},
        {"alias in collation order", u"", ShowRows::All, {kAlias}, {2, 3, 4, 5, 1, 6}},
        {"last name: Smith and smith tie", u"", ShowRows::All, {kLast}, {2, 4, 5, 1, 3, 6}},
        {"last name descending", u"", ShowRows::All, {kLast, kLast}, {6, 1, 3, 5, 4, 2}},
        {"another column starts ascending", u"", ShowRows::All, {kLast, kLast, kHomeServer}, {2, 4, 6, 1, 3, 5}},
        {"check boxes: ticked first", u"", ShowRows::All, {kSelected}, {1, 2, 4, 5, 3, 6}},
        {"filter over a sort", u"smith", ShowRows::All, {kExtension, kExtension}, {1, 3}},
        {"Show over a sort", u"", ShowRows::Failed, {kAlias}, {2, 4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownRows v(grid, collation);
        v.Follow();
        v.SetFilter({c.text, c.show});
        for (int col : c.clicks) v.SortBy(col);
        EXPECT_EQ(Shown(v), c.shown);
        // The same filter set after the sort gives the same rows.
        ShownRows w(grid, collation);
        for (int col : c.clicks) w.SortBy(col);
        w.SetFilter({c.text, c.show});
        EXPECT_EQ(Shown(w), c.shown);
    }
}

// A remembered sort set at once is the sort its clicks give, before the
// rows come or after; back to add order it shows the rows as added again,
// under the filter, and a column out of range changes nothing.
TEST_F(ShownRowsTest, ASortSetAtOnceIsTheSortItsClicksGive) {
    for (const bool rowsFirst : {true, false}) {
        SCOPED_TRACE(rowsFirst ? "rows, then the sort" : "the sort, then the rows");
        ShownRows set(grid, collation), clicked(grid, collation);
        if (rowsFirst) set.Follow();
        set.SetSort(kLast, true);
        set.Follow();
        clicked.SortBy(kLast);
        clicked.SortBy(kLast);
        EXPECT_EQ(Shown(set), Shown(clicked));
        EXPECT_EQ(set.SortColumn(), kLast);
        EXPECT_TRUE(set.Descending());
    }
    view.SetFilter({u"", ShowRows::Ticked});
    view.SetSort(kAlias, false);
    EXPECT_EQ(Shown(view), (std::vector<int32_t>{2, 4, 5, 1}));
    view.SetSort(kAddOrder, true);
    EXPECT_EQ(Shown(view), (std::vector<int32_t>{1, 2, 4, 5}));
    EXPECT_EQ(view.SortColumn(), kAddOrder);
    EXPECT_FALSE(view.Descending());
    view.SetSort(kGridColumnCount, true);
    EXPECT_EQ(view.SortColumn(), kAddOrder);
    EXPECT_EQ(Shown(view), (std::vector<int32_t>{1, 2, 4, 5}));
}

// Sorting and filtering only change what the view shows: the model keeps its
// rows, their order and their ticks.
TEST_F(ShownRowsTest, SortAndFilterLeaveTheModelAsAdded) {
    view.SortBy(kAlias);
    view.SortBy(kAlias);
    view.SetFilter({u"a", ShowRows::Ticked});
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(grid.Cell(r, kAlias), kRows[r - 1].alias);
        EXPECT_EQ(grid.CheckState(r, kSelected) == kTicked, kRows[r - 1].ticked);
        EXPECT_EQ(grid.Cell(r, 0), ToDecimal(r));
    }
}

// Typing a letter at a time narrows the shown rows from those shown; each
// step, and each step back, shows what a fresh view with that text shows.
TEST_F(ShownRowsTest, TypingAndErasingShowWhatTheWholeFilterShows) {
    view.SortBy(kLast);
    const Text word = u"sMiTh";
    std::vector<Text> steps;
    for (size_t n = 0; n <= word.size(); ++n) steps.push_back(word.substr(0, n));
    for (size_t n = word.size(); n-- > 0;) steps.push_back(word.substr(0, n));
    steps.push_back(u"ada");
    for (const Text& text : steps) {
        SCOPED_TRACE(ToUtf8(text));
        view.SetFilter({text, ShowRows::All});
        ShownRows fresh(grid, collation);
        fresh.SortBy(kLast);
        fresh.SetFilter({text, ShowRows::All});
        EXPECT_EQ(Shown(view), Shown(fresh));
    }
}

TEST_F(ShownRowsTest, RowsAddedLaterTakeTheirPlaceAndClearGridEmptiesTheView) {
    view.SetFilter({u"4", ShowRows::All});
    EXPECT_EQ(Shown(view), (std::vector<int32_t>{1, 3, 5}));
    // Unsorted: a new row that passes follows the others.
    int r = grid.AddRow(u"7");
    grid.SetCell(r, kAlias, u"zed");
    grid.SetCell(r, kExtension, u"40");
    r = grid.AddRow(u"8");
    grid.SetCell(r, kAlias, u"yan");
    grid.SetCell(r, kExtension, u"5");
    view.Follow();
    EXPECT_EQ(Shown(view), (std::vector<int32_t>{1, 3, 5, 7}));
    // Sorted: a new row goes where the sort puts it.
    view.SortBy(kExtension);
    EXPECT_EQ(Shown(view), (std::vector<int32_t>{7, 1, 3, 5}));
    r = grid.AddRow(u"9");
    grid.SetCell(r, kExtension, u"1400");
    view.Follow();
    EXPECT_EQ(Shown(view), (std::vector<int32_t>{7, 9, 1, 3, 5}));

    grid.SetRowCount(0);
    view.Follow();
    EXPECT_EQ(view.Count(), 0);
    EXPECT_EQ(view.ModelRow(0), 0);
    r = grid.AddRow(u"1");
    grid.SetCell(r, kExtension, u"42");
    view.Follow();
    EXPECT_EQ(Shown(view), (std::vector<int32_t>{1}));
}

// A text column sorts by one key a row; the order must be the one the
// collation's Compare gives, with ties in add order, both ways. The texts
// share long starts (beyond the keys' first 8 bytes), tie in other letter
// cases, are empty, or are the start of another.
std::vector<Text> TrickyTexts(int count) {
    const Text stems[] = {u"smithsonian", u"SMITHSONIAN", u"smith", u"", u"smithsonia", u"a", u"Zed",
                          u"smithsonian1", u"smithsonian0", u"\u00e9mile", u"smi"};
    std::vector<Text> texts;
    for (int i = 0; i < count; ++i) texts.push_back(stems[(i * 7) % std::size(stems)] + (i % 3 ? u"" : u"x"));
    return texts;
}

std::vector<int32_t> ByCompare(const std::vector<Text>& texts, const ICollation& collation, bool down) {
    std::vector<int32_t> rows(texts.size());
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int32_t>(i + 1);
    std::stable_sort(rows.begin(), rows.end(), [&](int32_t a, int32_t b) {
        const int c = collation.Compare(texts[static_cast<size_t>(a - 1)], texts[static_cast<size_t>(b - 1)]);
        return down ? c > 0 : c < 0;
    });
    return rows;
}

// Texts nearly all different (as aliases are), equal in pairs in another
// letter case: sorted by one key a row, where the repeating texts above are
// sorted by one key a distinct text.
std::vector<Text> MostlyDistinctTexts(int count) {
    const std::vector<Text> stems = TrickyTexts(count);
    std::vector<Text> texts;
    for (int i = 0; i < count; ++i) {
        Text t = stems[static_cast<size_t>(i / 2)] + ToDecimal(i / 2);
        if (i % 2)
            for (char16_t& ch : t)
                if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - 32);
        texts.push_back(t);
    }
    return texts;
}

TEST(ShownRowsTextSort, KeysGiveTheCollationsOrderWithTiesInAddOrder) {
    struct Case {
        const char* name;
        std::vector<Text> texts;
    };
    const Case cases[] = {{"texts that repeat", TrickyTexts(400)},
                          {"texts nearly all different", MostlyDistinctTexts(400)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridModel g;
        for (const Text& t : c.texts) g.SetCell(g.AddRow(ToDecimal(g.RowCount() + 1)), kDisplay, t);
        OrdinalCollation collation;
        ShownRows v(g, collation);
        v.SortBy(kDisplay);
        EXPECT_EQ(Shown(v), ByCompare(c.texts, collation, false));
        v.SortBy(kDisplay);
        EXPECT_EQ(Shown(v), ByCompare(c.texts, collation, true));
    }
}

// Rows added to a sorted view go where a fresh sort of all rows puts them:
// a few placed one by one, many by sorting again; a column whose cells
// change after the add (the results) is sorted again with them.
TEST(ShownRowsTextSort, RowsAddedLaterGoWhereAFreshSortPutsThem) {
    struct Case {
        const char* name;
        int col;
        int clicks;
        int before, added;
    };
    const Case cases[] = {
        {"one row into many", kDisplay, 1, 150, 1},
        {"a few rows, descending", kDisplay, 2, 150, 4},
        {"as many again", kDisplay, 1, 60, 60},
        {"into an empty grid", kDisplay, 1, 0, 5},
        {"extension as a number", kExtension, 2, 100, 3},
        {"results that changed after the sort", kResult, 1, 100, 2},
    };
    const std::vector<Text> texts = TrickyTexts(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridModel g;
        OrdinalCollation collation;
        ShownRows v(g, collation);
        auto add = [&](int n) {
            for (int i = 0; i < n; ++i) {
                const int r = g.AddRow(ToDecimal(g.RowCount() + 1));
                const Text& t = texts[static_cast<size_t>(r - 1)];
                g.SetCell(r, kDisplay, t);
                g.SetCell(r, kExtension, ToDecimal(static_cast<int64_t>(t.size())));
                g.SetResult(r, RowResult::Done, {std::nullopt, t});
            }
        };
        add(c.before);
        for (int i = 0; i < c.clicks; ++i) v.SortBy(c.col);
        for (int r = 1; r <= g.RowCount(); r += 2) g.SetResult(r, RowResult::Failed, {std::nullopt, u"failed"});
        v.Refilter();
        add(c.added);
        v.Follow();
        ShownRows fresh(g, collation);
        for (int i = 0; i < c.clicks; ++i) fresh.SortBy(c.col);
        EXPECT_EQ(Shown(v), Shown(fresh));
        EXPECT_EQ(v.Count(), c.before + c.added);
    }
}

TEST_F(ShownRowsTest, TypingFindsTheNextRowWhoseSortedColumnStartsWithIt) {
    view.SortBy(kLast);  // Adams, Diaz, Ng, Smith, smith, Zola
    EXPECT_EQ(view.FindPrefix(u"SM", 0), 3);
    EXPECT_EQ(view.FindPrefix(u"sm", 4), 4);
    EXPECT_EQ(view.FindPrefix(u"sm", 5), 3);  // wraps round to the top
    EXPECT_EQ(view.FindPrefix(u"x", 0), -1);
    EXPECT_EQ(view.FindPrefix(u"", 2), 2);
    ShownRows unsorted(grid, collation);
    unsorted.Follow();
    EXPECT_EQ(unsorted.FindPrefix(u"c", 0), 3);  // the alias while nothing is sorted
    unsorted.SortBy(kSelected);
    EXPECT_EQ(unsorted.FindPrefix(u"b", 0), 4);  // the alias while the check boxes are sorted
}

// Select All, deSelect All and Select Failed act on the rows shown; the
// counts say what is ticked in all the grid and how many are shown.
TEST_F(ShownRowsTest, CommandsActOnTheShownRowsAndTheCountsFollow) {
    FakeResourceStrings resources;
    FakeMessageBoxes boxes;
    LibraryHandle library = 0;
    StringTable strings{resources, boxes, library};
    SubscriberGrid commands(collation, strings, SmallGrid());
    const ShownRows& shown = commands.Shown();
    auto ticks = [&] {
        std::vector<int> t;
        for (int r = 1; r <= commands.Model().RowCount(); ++r) t.push_back(commands.Model().CheckState(r, kSelected));
        return t;
    };

    EXPECT_EQ(CountsText(shown.Counts(), strings), u"4 ticked");
    commands.SetFilter({u"smith", ShowRows::All});
    commands.UnselectAll(shown.Rows());
    EXPECT_EQ(ticks(), (std::vector<int>{0, 1, 0, 1, 1, 0}));
    commands.SelectAll(shown.Rows());
    EXPECT_EQ(ticks(), (std::vector<int>{1, 1, 1, 1, 1, 0}));
    GridCounts c = shown.Counts();
    EXPECT_EQ(c.ticked, 5);
    EXPECT_EQ(c.shown, 2);
    EXPECT_EQ(c.tickedNotShown, 3);
    EXPECT_EQ(CountsText(c, strings), u"5 ticked · 2 shown of 6");

    commands.SetFilter({u"a", ShowRows::All});  // adams, carla, dave, émile (Zola)
    commands.SelectFailed(shown.Rows());
    EXPECT_EQ(ticks(), (std::vector<int>{1, 1, 1, 1, 0, 1}));

    commands.SetFilter({u"", ShowRows::All});
    commands.UnselectAll(shown.Rows());
    c = shown.Counts();
    EXPECT_EQ(c.ticked, 0);
    EXPECT_FALSE(c.filtered);
    EXPECT_EQ(CountsText(c, strings), u"0 ticked");
}

// The view holds at most two row numbers of four bytes a row, however it
// is filtered and sorted.
TEST(ShownRowsSize, AtMostEightBytesARow) {
    GridModel g;
    constexpr int kRowsAdded = 5000;
    for (int i = 0; i < kRowsAdded; ++i) {
        const int r = g.AddRow(ToDecimal(i + 1));
        g.SetCell(r, kAlias, u"user" + ToDecimal(i % 97));
        g.SetCell(r, kExtension, ToDecimal(i % 13));
    }
    OrdinalCollation collation;
    ShownRows v(g, collation);
    v.Follow();
    EXPECT_LE(v.BytesHeld(), 4u * kRowsAdded);
    v.SortBy(kAlias);
    v.SetFilter({u"user1", ShowRows::All});
    v.SetFilter({u"", ShowRows::All});
    EXPECT_EQ(v.Count(), kRowsAdded);
    EXPECT_LE(v.BytesHeld(), 8u * kRowsAdded);
}

}  // namespace
}  // namespace fw
