/*
 * Checks the question asked before a bulk run, word for word. A table of run kinds, counts and
 * lamp choices is turned into GridCounts one case at a time, and the text RunQuestion builds is
 * compared as a whole.
 */
#include "operations/RunQuestion.h"

#include <gtest/gtest.h>

#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakeResourceStrings.h"

namespace fw {
namespace {

TEST(RunQuestion, SaysTheCountTheLampsAndHowManyAreNotShown) {
    FakeResourceStrings resources;
    FakeMessageBoxes boxes;
    LibraryHandle library = 0;
    StringTable strings{resources, boxes, library};
    struct Case {
        RunKind kind;
        int ticked, notShown;
        bool lamps;
        const char16_t* text;
    };
    // Noun and verb follow different counts: with 5 ticked and 1 not shown the text says
    // "subscribers" but "1 of them is", because the verb goes by the rows not shown. Counts from
    // 1,000 up are grouped with a comma.
    const Case cases[] = {
        {RunKind::LogOut, 2644, 0, false, u"Log out 2,644 ticked subscribers?"},
        {RunKind::LogOut, 2644, 0, true,
         u"Log out 2,644 ticked subscribers and force their message-waiting lamps off?"},
        {RunKind::Resync, 12, 0, true, u"Resynch 12 ticked subscribers?"},  // the lamps are the logout's only
        {RunKind::LogOut, 1, 0, false, u"Log out 1 ticked subscriber?"},
        {RunKind::LogOut, 1, 1, true,
         u"Log out 1 ticked subscriber and force its message-waiting lamp off? 1 of them is not shown in the grid now."},
        {RunKind::Resync, 1, 0, false, u"Resynch 1 ticked subscriber?"},
        {RunKind::LogOut, 2644, 2524, false,
         u"Log out 2,644 ticked subscribers? 2,524 of them are not shown in the grid now."},
        {RunKind::Resync, 5, 1, false, u"Resynch 5 ticked subscribers? 1 of them is not shown in the grid now."},
    };
    for (const Case& c : cases) {
        GridCounts counts;
        counts.rows = 3000;
        counts.ticked = c.ticked;
        counts.tickedNotShown = c.notShown;
        counts.shown = 120;
        counts.filtered = c.notShown > 0;
        EXPECT_EQ(RunQuestion(c.kind, counts, c.lamps, strings), c.text) << ToUtf8(c.text);
    }
    // With no row ticked there is nothing to ask about.
    EXPECT_FALSE(AsksBeforeRun(GridCounts{}));
}

}  // namespace
}  // namespace fw
