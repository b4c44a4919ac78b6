/*
 * Checks the help window's resize rule, which takes a requested outer size, a minimized flag and
 * the browser's last place, and returns the corrected outer size with the new browser place. The
 * tests cover the snap to the minimum, the margins around the browser and the minimized case.
 */
#include "ui/layout/HelpWindowLayout.h"

#include <gtest/gtest.h>

namespace fw::helpwin {
namespace {

TEST(HelpWindowLayout, TooSmallSnapsToTheMinimumInTheDimensionThatWasTooSmall) {
    struct Case {
        WindowSize asked, expected;
    };
    // Each dimension is corrected alone: 2499 by 5000 becomes 2500 by 5000. Zero and negative
    // sizes snap the same way.
    const Case cases[] = {
        {{1000, 1000}, {2500, 2400}},  {{2499, 5000}, {2500, 5000}}, {{6000, 2399}, {6000, 2400}},
        {{2500, 2400}, {2500, 2400}},  {{9405, 8040}, {9405, 8040}}, {{0, 0}, {2500, 2400}},
        {{-300, 20000}, {2500, 20000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.asked.width << " x " << c.asked.height);
        const Placement p = ApplyResize(c.asked, false, kDesignBrowser);
        EXPECT_EQ(p.outer, c.expected);
        // The rule run again on the corrected size changes nothing more.
        EXPECT_EQ(ApplyResize(p.outer, false, p.browser).outer, p.outer);
    }
}

TEST(HelpWindowLayout, BrowserFillsTheClientAreaAtEverySizeDownToTheMinimum) {
    for (const WindowSize asked : {WindowSize{2500, 2400}, WindowSize{9405, 8040}, WindowSize{19200, 14400},
                                   WindowSize{100, 100}}) {
        SCOPED_TRACE(::testing::Message() << asked.width << " x " << asked.height);
        const Placement p = ApplyResize(asked, false, kDesignBrowser);
        // Measured from the corrected size, since 100 by 100 snaps to 2500 by 2400 and gives a
        // browser of 2300 by 2000.
        const WindowSize client = ClientFromOuter(p.outer);
        EXPECT_EQ(p.browser.left, 100);
        EXPECT_EQ(p.browser.top, 1);
        EXPECT_EQ(p.browser.width, p.outer.width - 200);
        EXPECT_EQ(p.browser.height, p.outer.height - 400);
        EXPECT_GT(p.browser.width, 0);
        EXPECT_GT(p.browser.height, 0);
        // Equal side margins; the bottom edge meets the client's.
        EXPECT_EQ(client.width - (p.browser.left + p.browser.width), p.browser.left);
        EXPECT_EQ(p.browser.top + p.browser.height, client.height);
    }
}

TEST(HelpWindowLayout, MinimizedLeavesTheBrowserWhereItWas) {
    const TwipsRect before{100, 1, 8000, 6000};
    // With the minimized flag set, 0 by 0 does not snap to the minimum and the browser keeps its
    // earlier place until the restore.
    const Placement p = ApplyResize({0, 0}, true, before);
    EXPECT_EQ(p.browser, before);
    EXPECT_EQ(p.outer, (WindowSize{0, 0}));
    // Restoring runs the rule again.
    EXPECT_EQ(ApplyResize({8200, 6400}, false, p.browser).browser, (TwipsRect{100, 1, 8000, 6000}));
}

}  // namespace
}  // namespace fw::helpwin
