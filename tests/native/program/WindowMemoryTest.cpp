// What the window remembers of its source frame, through the settings: by
// names, so a list that sorts differently next time finds the same entry.
#include "program/WindowMemory.h"

#include <gtest/gtest.h>

#include <utility>

#include "fakes/FakeSettings.h"

namespace fw {
namespace {

// The classes of service are kept by name and not in the order added: Bronze comes to index 0 and
// Gold Plan to index 1. The tests below rely on those indexes.
SelectionLists Lists() {
    SelectionLists lists;
    lists.classesOfService.Add(u"c1", u"Gold Plan");
    lists.classesOfService.Add(u"c2", u"Bronze");
    lists.distributionLists.Add(u"d1", u"Sales (East)");
    lists.switches = {u"Main", u"SIP Integration"};
    return lists;
}

TEST(WindowMemory, EachSourceComesBackThroughTheSettings) {
    const SelectionLists lists = Lists();
    // Each input fills just the fields its own source uses, so the comparisons below also show
    // that the unused fields come back at their defaults.
    const SelectionInput inputs[] = {
        {.source = SelectionSource::All},
        {.source = SelectionSource::ExtensionRange, .rangeLow = u"4100", .rangeHigh = u"4199"},
        {.source = SelectionSource::DistributionList, .distributionList = 0},
        {.source = SelectionSource::ClassOfService, .classOfService = 1},
        {.source = SelectionSource::Switch, .switchEntry = 1},
        {.source = SelectionSource::CsvFile, .csvPath = u"D:\\Listes\\après.csv"},
    };
    for (const SelectionInput& in : inputs) {
        // New settings for each input, so that nothing written for one source can be read back for
        // the next.
        FakeSettings settings;
        // Going out, the index is turned into the entry's name and written; coming back, the name
        // is read and looked up in the lists to give an index again.
        RememberSource(settings, SourceToRemember(in, lists));
        const SelectionInput back = RememberedInput(ReadRememberedSource(settings), lists);
        EXPECT_EQ(back.source, in.source);
        EXPECT_EQ(back.rangeLow, in.rangeLow);
        EXPECT_EQ(back.rangeHigh, in.rangeHigh);
        EXPECT_EQ(back.distributionList, in.distributionList);
        EXPECT_EQ(back.classOfService, in.classOfService);
        EXPECT_EQ(back.switchEntry, in.switchEntry);
        EXPECT_EQ(back.csvPath, in.csvPath);
    }
}

TEST(WindowMemory, ByNameWhereverTheEntryNowSorts) {
    FakeSettings settings;
    // Index 1 is Gold Plan in these lists, and that name is what gets stored. With Aardvark added
    // the order is Aardvark, Bronze, Gold Plan, so the same name is now found at 2.
    RememberSource(settings, SourceToRemember({.source = SelectionSource::ClassOfService, .classOfService = 1}, Lists()));
    SelectionLists later = Lists();
    later.classesOfService.Add(u"c0", u"Aardvark");  // sorts first: Gold Plan moves down
    EXPECT_EQ(RememberedInput(ReadRememberedSource(settings), later).classOfService, 2);
    // With no entry of that name left the index is -1, meaning nothing chosen, and not some other
    // entry that happens to stand at the old place.
    SelectionLists gone;
    EXPECT_EQ(RememberedInput(ReadRememberedSource(settings), gone).classOfService, -1);
}

TEST(WindowMemory, NothingOrNonsenseRemembered) {
    FakeSettings settings;
    EXPECT_EQ(ReadRememberedSource(settings), RememberedSource{});
    // Neither a source number outside the known ones nor a value of the wrong type raises an
    // error; reading gives the same result as empty settings.
    settings.WriteNumber(setting::kSource, 17);
    settings.WriteNumber(setting::kCsvPath, 3);  // a number where a text belongs
    EXPECT_EQ(ReadRememberedSource(settings), RememberedSource{});
    EXPECT_EQ(TaskSecondsPerSubscriber(settings), 2);
    // The number is held to 3,600 seconds. Taken as a signed 32-bit value it would be -1, so the
    // limit has to be applied before it becomes an int.
    settings.WriteNumber(setting::kTaskSecondsPerSubscriber, 0xFFFFFFFFu);
    EXPECT_EQ(TaskSecondsPerSubscriber(settings), 3600);
}

TEST(WindowMemory, TheGridsColumnsAndSortComeBackAndABadValueGivesTheDesignedOnes) {
    FakeSettings settings;
    EXPECT_EQ(RememberedColumns(settings), DesignedColumnLayout());
    EXPECT_EQ(RememberedSort(settings), GridSort{});

    ColumnLayout moved = DesignedColumnLayout();
    std::swap(moved.order[1], moved.order[4]);
    moved.widths96[2] = 250;
    const GridSort sort{.col = kExtensionCol, .descending = true};
    RememberGrid(settings, moved, sort);
    // The key is spelled out here on purpose of the check: it fixes the stored name and the stored
    // words, and a change to either would leave layouts already saved unread.
    EXPECT_EQ(settings.ReadText(u"GridSort"), u"extension,descending");
    EXPECT_EQ(RememberedColumns(settings), moved);
    EXPECT_EQ(RememberedSort(settings), sort);
    // The default sort has to replace the one stored above; if it were skipped as nothing to
    // write, the old descending sort would come back.
    RememberGrid(settings, moved, GridSort{});
    EXPECT_EQ(RememberedSort(settings), GridSort{});

    // Each value is judged alone: a bad sort keeps good columns, and back.
    settings.WriteText(setting::kGridSort, u"nickname,descending");
    // An unknown column discards the whole sort, its direction included.
    EXPECT_EQ(RememberedSort(settings), GridSort{});
    EXPECT_EQ(RememberedColumns(settings), moved);
    settings.WriteText(setting::kGridSort, u"alias");
    // A layout is taken whole or not at all: this one gives the designed columns and does not keep
    // its first entry. The sort beside it names no direction, which reads as ascending.
    settings.WriteText(setting::kGridColumnLayout, u"selected:16,alias:-5");
    EXPECT_EQ(RememberedColumns(settings), DesignedColumnLayout());
    EXPECT_EQ(RememberedSort(settings), GridSort{.col = kAliasCol});
    settings.WriteNumber(setting::kGridColumnLayout, 7);  // a number where a text belongs
    EXPECT_EQ(RememberedColumns(settings), DesignedColumnLayout());
}

TEST(WindowMemory, ResetForgetsThePlaceTheColumnsAndTheSortAndKeepsTheSource) {
    FakeSettings settings;
    settings.WriteText(setting::kWindowPlacement, u"0,0,100,100,96,0");
    RememberGrid(settings, DesignedColumnLayout(), {.col = kAliasCol});
    RememberSource(settings, {.source = SelectionSource::CsvFile, .csvPath = u"a.csv"});
    // The values are removed and not blanked, so reading them gives no value at all and the next
    // start falls back to the designed layout.
    ForgetLayout(settings);
    EXPECT_FALSE(settings.ReadText(setting::kWindowPlacement).has_value());
    EXPECT_FALSE(settings.ReadText(setting::kGridColumnLayout).has_value());
    EXPECT_FALSE(settings.ReadText(setting::kGridSort).has_value());
    EXPECT_EQ(ReadRememberedSource(settings).csvPath, u"a.csv");
}

}  // namespace
}  // namespace fw
