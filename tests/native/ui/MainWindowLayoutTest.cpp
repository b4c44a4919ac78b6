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
        // Laid out for the size it snapped to, not the one asked for.
        Placement atExpected = DesignPlacement();
        ApplyResize(atExpected, c.expected, false);
        EXPECT_EQ(p, atExpected);
    }
}

TwipsRect Client(WindowSize outer) {
    const WindowSize c = ClientFromOuter(outer);
    return {0, 0, c.width, c.height};
}
int RightGap(const TwipsRect& r, const TwipsRect& in) { return in.left + in.width - (r.left + r.width); }
int BottomGap(const TwipsRect& r, const TwipsRect& in) { return in.top + in.height - (r.top + r.height); }

// What the resize rules promise, measured against the window at its
// minimum size: the grid (and the frames around it) take all the room the
// window gains; the run buttons keep to the bottom edge, Exit to the right
// one; the buttons under the grid keep to the frame's bottom; the selection
// controls above the grid stay where they are.
TEST(MainWindowLayout, TheGridTakesTheRoomTheWindowGainsAndTheRestKeepsToItsEdges) {
    const WindowSize minimum{kMinWidth, kMinHeight};
    Placement base = DesignPlacement();
    ApplyResize(base, minimum, false);
    const TwipsRect baseClient = Client(minimum);
    for (const int width : {kMinWidth, 10500, 15000, 30000}) {
        for (const int height : {kMinHeight, 8970, 11000, 20000}) {
            SCOPED_TRACE(::testing::Message() << width << " x " << height);
            Placement p = DesignPlacement();
            const WindowSize size = ApplyResize(p, {width, height}, false);
            const TwipsRect client = Client(size);
            const int grewX = client.width - baseClient.width, grewY = client.height - baseClient.height;

            EXPECT_EQ(p[gridSubscribers].width, base[gridSubscribers].width + grewX);
            EXPECT_EQ(p[gridSubscribers].height, base[gridSubscribers].height + grewY);
            for (Id id : {frameSelectSubscribers, frameProgress, cmdExit}) {
                SCOPED_TRACE(kControls[id].name);
                EXPECT_EQ(RightGap(ClientRect(p, id), client), RightGap(ClientRect(base, id), baseClient));
            }
            EXPECT_EQ(RightGap(ClientRect(p, progressBar), ClientRect(p, frameProgress)),
                      RightGap(ClientRect(base, progressBar), ClientRect(base, frameProgress)));
            for (Id id : {frameSelectSubscribers, frameProgress, cmdLogOutUsers, cmdResyncSubscribers, cmdExit,
                          chkForceLampOff}) {
                SCOPED_TRACE(kControls[id].name);
                EXPECT_EQ(BottomGap(ClientRect(p, id), client), BottomGap(ClientRect(base, id), baseClient));
            }
            for (Id id : {cmdUnselectAll, cmdSelectAll, cmdSelectFailed, lblTotalGridRows, txtUsersInGrid}) {
                SCOPED_TRACE(kControls[id].name);
                EXPECT_EQ(BottomGap(ClientRect(p, id), ClientRect(p, frameSelectSubscribers)),
                          BottomGap(ClientRect(base, id), ClientRect(base, frameSelectSubscribers)));
            }
            for (Id id : {cmdLogOutUsers, cmdResyncSubscribers, chkForceLampOff, lblTotalGridRows, txtUsersInGrid,
                          cmdUnselectAll, cmdSelectAll})
                EXPECT_EQ(p[id].left, base[id].left) << kControls[id].name;
            for (Id id : {optSubscriberAll, comSubscribersDL, txtCSVPath, cmdBrowseForCSV, cmdAddToGrid, cmdClearGrid,
                          cmdSaveList})
                EXPECT_EQ(p[id], base[id]) << kControls[id].name;
            // The run buttons share a row, and the buttons under the grid theirs.
            EXPECT_EQ(p[cmdResyncSubscribers].top, p[cmdLogOutUsers].top);
            EXPECT_EQ(p[cmdExit].top, p[cmdLogOutUsers].top);
            EXPECT_EQ(p[cmdSelectAll].top, p[cmdUnselectAll].top);
            EXPECT_LE(p[gridSubscribers].top + p[gridSubscribers].height, p[cmdSelectAll].top);
        }
    }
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
    const TwipsRect bar = ClientRect(p, progressBar);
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
    EXPECT_EQ(p[cmdLogOutUsers].top, 7740 + kStatusRowHeight);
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
        EXPECT_EQ(status.width, p[gridSubscribers].width);

        for (Id added : {cmdSelectFailed, cmdCsvDetails, cmdSaveList}) {
            SCOPED_TRACE(kControls[added].name);
            EXPECT_TRUE(Inside(ClientRect(p, added), select));
            EXPECT_TRUE(Inside(ClientRect(p, added), client));
            EXPECT_FALSE(Overlap(ClientRect(p, added), ClientRect(p, gridSubscribers)));
            for (const auto& c : kControls) {
                if (c.id == added || c.id == frameSelectSubscribers || (c.flags & kHidden && c.id < cmdSelectFailed))
                    continue;
                EXPECT_FALSE(Overlap(ClientRect(p, added), ClientRect(p, c.id))) << c.name;
            }
        }
        EXPECT_EQ(p[cmdSelectFailed].top, p[cmdSelectAll].top);
        EXPECT_EQ(p[cmdCsvDetails].top, p[cmdSelectAll].top);

        // The status line: in the progress frame under the bar and Stop, as
        // wide as the bar, clear of the run buttons below.
        const TwipsRect line = ClientRect(p, lblStatus);
        EXPECT_TRUE(Inside(line, progress));
        EXPECT_GE(line.top, ClientRect(p, progressBar).top + p[progressBar].height);
        EXPECT_GE(line.top, stop.top + stop.height);
        EXPECT_EQ(line.width, p[progressBar].width);
        for (Id below : {cmdLogOutUsers, cmdResyncSubscribers, chkForceLampOff, cmdExit})
            EXPECT_FALSE(Overlap(progress, ClientRect(p, below))) << kControls[below].name;
    }
}

}  // namespace
}  // namespace fw::mainwin

namespace fw::mainwin {
namespace {

bool Overlaps(const TwipsRect& a, const TwipsRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// The filter row sits between the add buttons and the grid at every size,
// its controls side by side inside the selection frame, the counts ending
// where the grid ends.
TEST(MainWindowLayout, TheFilterRowStaysAboveTheGridAtEverySize) {
    constexpr Id kRow[] = {lblFind, txtFilter, lblShow, comShow, lblCounts};
    for (const WindowSize outer : {WindowSize{kMinWidth, kMinHeight}, WindowSize{9900, 8970},
                                   WindowSize{15000, 11000}, WindowSize{30000, 20000}}) {
        SCOPED_TRACE(::testing::Message() << outer.width << " x " << outer.height);
        Placement p = DesignPlacement();
        ApplyResize(p, outer, false);
        const TwipsRect grid = ClientRect(p, gridSubscribers);
        const TwipsRect select = ClientRect(p, frameSelectSubscribers);
        EXPECT_GT(grid.height, 0);
        for (size_t i = 0; i < std::size(kRow); ++i) {
            const TwipsRect r = ClientRect(p, kRow[i]);
            SCOPED_TRACE(kControls[kRow[i]].name);
            EXPECT_LE(r.top + r.height, grid.top);
            EXPECT_GE(r.top, ClientRect(p, cmdAddToGrid).top + ClientRect(p, cmdAddToGrid).height);
            EXPECT_GE(r.left, select.left);
            EXPECT_LE(r.left + r.width, select.left + select.width);
            if (i > 0) {
                EXPECT_FALSE(Overlaps(r, ClientRect(p, kRow[i - 1])));
            }
        }
        EXPECT_EQ(ClientRect(p, lblCounts).left + p[lblCounts].width, grid.left + grid.width);
    }
}

}  // namespace
}  // namespace fw::mainwin
