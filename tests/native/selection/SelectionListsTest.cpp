/*
 * Checks that BoundList sorts entries by display name while AliasAt, given a visible position,
 * still returns the alias added with that name.
 */
#include "selection/SelectionLists.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

TEST(BoundList, VisibleEntryKeepsItsOwnAliasWhateverTheSortOrders) {
    BoundList list;
    // Display names sort the other way round from their aliases.
    list.Add(u"cos-c", u"Alpha staff");
    list.Add(u"cos-a", u"Zulu staff");
    list.Add(u"cos-b", u"middle staff");

    ASSERT_EQ(list.Visible().size(), 3u);
    EXPECT_EQ(list.Visible()[0].display, u"Alpha staff");
    // Letter case yields to the letter: by code unit, Z (0x5A) would precede m (0x6D).
    EXPECT_EQ(list.Visible()[1].display, u"middle staff");
    EXPECT_EQ(list.Visible()[2].display, u"Zulu staff");
    EXPECT_EQ(*list.AliasAt(0), u"cos-c");
    EXPECT_EQ(*list.AliasAt(1), u"cos-b");
    EXPECT_EQ(*list.AliasAt(2), u"cos-a");
    EXPECT_FALSE(list.AliasAt(-1));
    EXPECT_FALSE(list.AliasAt(3));
}

TEST(BoundList, EqualDisplayNamesKeepInsertionOrder) {
    BoundList list;
    list.Add(u"first", u"Same");
    list.Add(u"second", u"same");
    list.Add(u"third", u"Same");
    EXPECT_EQ(*list.AliasAt(0), u"first");
    // Case breaks the tie first, so both "Same" entries precede "same"; only identical names keep
    // insertion order.
    EXPECT_EQ(*list.AliasAt(1), u"third");
    EXPECT_EQ(*list.AliasAt(2), u"second");
}

}  // namespace
}  // namespace fw
