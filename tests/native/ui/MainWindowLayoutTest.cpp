#include "ui/layout/MainWindowLayout.h"

#include <gtest/gtest.h>

namespace fw::mainwin {
namespace {

TEST(MainWindowLayout, ShrinkingSnapsBackToTheMinimum) {
    struct Case {
        WindowSize asked, expected;
    };
    for (const Case& c : {Case{{5000, 3000}, {9900, 6105}}, Case{{9899, 9000}, {9900, 9000}},
                          Case{{12000, 6104}, {12000, 6105}}, Case{{9900, 6105}, {9900, 6105}}}) {
        Placement p = DesignPlacement();
        const WindowSize got = ApplyResize(p, c.asked, false);
        EXPECT_EQ(got.width, c.expected.width);
        EXPECT_EQ(got.height, c.expected.height);
        EXPECT_EQ(p[myGrid].height, p[frameSelectSubscribers].height - 3120);
        EXPECT_EQ(p[frameSelectSubscribers].height, c.expected.height - 2155);
    }
}

TEST(MainWindowLayout, GrowingMovesOnlyWhatFollowsTheEdges) {
    Placement p = DesignPlacement();
    const Placement design = p;
    ApplyResize(p, {15000, 11000}, false);

    EXPECT_EQ(p[frameSelectSubscribers].width, 15000 - 105);
    EXPECT_EQ(p[frameSelectSubscribers].height, 11000 - 2155);
    EXPECT_EQ(p[frameProgress].width, p[frameSelectSubscribers].width);
    EXPECT_EQ(p[ProgressBar].width, p[frameProgress].width - 120);
    EXPECT_EQ(p[frameProgress].top, 60 + (11000 - 2155) + 225);
    EXPECT_EQ(p[cmdUnselectAll].top, p[frameSelectSubscribers].height - 375 - 50);
    EXPECT_EQ(p[cmdSelectAll].top, p[cmdUnselectAll].top);
    EXPECT_EQ(p[lblTotalGridRows].top, p[cmdSelectAll].top + 100);
    EXPECT_EQ(p[txtUsersInGrid].top, p[cmdSelectAll].top + 50);
    EXPECT_EQ(p[cmdLogOutUsers].top, 11000 - 1230);
    EXPECT_EQ(p[cmdResyncSubscribers].top, p[cmdLogOutUsers].top);
    EXPECT_EQ(p[cmdExit].top, p[cmdLogOutUsers].top);
    EXPECT_EQ(p[cmdExit].left, 15000 - 1410);
    EXPECT_EQ(p[chkForceLampOff].top, p[cmdExit].top + 50);
    EXPECT_EQ(p[myGrid].width, p[frameSelectSubscribers].width - 120);

    // Left edges stay where they were designed, and so do the selection controls.
    for (Id id : {cmdLogOutUsers, cmdResyncSubscribers, chkForceLampOff, lblTotalGridRows, txtUsersInGrid})
        EXPECT_EQ(p[id].left, design[id].left) << kControls[id].name;
    for (Id id : {optSubscriberAll, comSubscribersDL, txtCSVPath, cmdView, cmdClearGrid})
        EXPECT_EQ(p[id], design[id]) << kControls[id].name;
}

TEST(MainWindowLayout, MinimizedChangesNothing) {
    Placement p = DesignPlacement();
    const Placement before = p;
    const WindowSize got = ApplyResize(p, {100, 100}, true);
    EXPECT_EQ(got.width, 100);
    EXPECT_EQ(p, before);
}

TEST(MainWindowLayout, ControlsInsideAFrameAreOffsetByTheFrame) {
    Placement p = DesignPlacement();
    ApplyResize(p, {12000, 9000}, false);
    const TwipsRect bar = ClientRect(p, ProgressBar);
    EXPECT_EQ(bar.left, p[frameProgress].left + 60);
    EXPECT_EQ(bar.top, p[frameProgress].top + 240);
    EXPECT_EQ(ClientRect(p, cmdExit), p[cmdExit]);
}

TEST(Twips, ConvertAtCommonDpis) {
    EXPECT_EQ(TwipsToPixels(1440, 96), 96);
    EXPECT_EQ(TwipsToPixels(9900, 96), 660);
    EXPECT_EQ(TwipsToPixels(9900, 144), 990);
    EXPECT_EQ(PixelsToTwips(660, 96), 9900);
    EXPECT_EQ(TwipsToPixels(-15, 96), -1);
}

}  // namespace
}  // namespace fw::mainwin

namespace fw::mainwin {
namespace {

TEST(MainWindowLayout, DesignedClientSizeKeepsTheFrameAndRunButtonsInside) {
    Placement p = DesignPlacement();
    const WindowSize client{kDesignClientWidth, kDesignClientHeight};
    ApplyResize(p, OuterFromClient(client), false);
    EXPECT_EQ(p[cmdLogOutUsers].top, 7740);
    EXPECT_EQ(p[frameSelectSubscribers].width, 9795);
    for (const auto& c : kControls) {
        if (c.flags & kHidden) continue;
        const TwipsRect r = ClientRect(p, c.id);
        EXPECT_LE(r.left + r.width, client.width) << c.name;
        EXPECT_LE(r.top + r.height, client.height) << c.name;
    }
}

}  // namespace
}  // namespace fw::mainwin

namespace fw::mainwin {
namespace {

bool Overlap(const TwipsRect& a, const TwipsRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

bool Inside(const TwipsRect& inner, const TwipsRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

// The controls added to the designed window keep clear of it at every size:
// Stop inside the progress frame beside the shortened bar, the status line
// between the two frames, the new buttons on their rows without touching a
// neighbour, and everything inside the window.
TEST(MainWindowLayout, AddedControlsFitBesideTheDesignedOnesAtEverySize) {
    for (const WindowSize outer : {WindowSize{9900, 6105}, WindowSize{9900, 8970}, WindowSize{15000, 11000},
                                   WindowSize{30000, 20000}}) {
        SCOPED_TRACE(::testing::Message() << outer.width << " x " << outer.height);
        Placement p = DesignPlacement();
        const WindowSize size = ApplyResize(p, outer, false);
        const TwipsRect client{0, 0, ClientFromOuter(size).width, ClientFromOuter(size).height};

        const TwipsRect progress = ClientRect(p, frameProgress);
        const TwipsRect stop = ClientRect(p, cmdStop);
        TwipsRect bar = ProgressBarBesideStop(p);
        bar.left += progress.left;
        bar.top += progress.top;
        EXPECT_TRUE(Inside(stop, progress));
        EXPECT_TRUE(Inside(bar, progress));
        EXPECT_FALSE(Overlap(bar, stop));
        EXPECT_GT(bar.width, stop.width);  // the bar still shows the progress

        const TwipsRect select = ClientRect(p, frameSelectSubscribers);
        const TwipsRect status = ClientRect(p, lblCsvStatus);
        EXPECT_FALSE(Overlap(status, select));
        EXPECT_FALSE(Overlap(status, progress));
        EXPECT_GE(status.top, select.top + select.height);
        EXPECT_EQ(status.width, p[myGrid].width);

        for (Id added : {cmdSelectFailed, cmdCsvDetails, cmdSaveList}) {
            SCOPED_TRACE(kControls[added].name);
            EXPECT_TRUE(Inside(ClientRect(p, added), select));
            EXPECT_TRUE(Inside(ClientRect(p, added), client));
            EXPECT_FALSE(Overlap(ClientRect(p, added), ClientRect(p, myGrid)));
            for (const auto& c : kControls) {
                if (c.id == added || c.id == frameSelectSubscribers || (c.flags & kHidden && c.id < cmdSelectFailed))
                    continue;
                EXPECT_FALSE(Overlap(ClientRect(p, added), ClientRect(p, c.id))) << c.name;
            }
        }
        EXPECT_EQ(p[cmdSelectFailed].top, p[cmdSelectAll].top);
        EXPECT_EQ(p[cmdCsvDetails].top, p[cmdSelectAll].top);
    }
}

}  // namespace
}  // namespace fw::mainwin
