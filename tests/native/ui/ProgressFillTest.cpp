#include "ui/layout/ProgressFill.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

TEST(ProgressFill, ColumnRoundsLikeTheControls) {
    struct Case {
        int value, min, max, width, column;
    };
    for (const Case& c : {Case{0, 0, 100, 200, 0}, Case{100, 0, 100, 200, 200}, Case{1, 0, 3, 100, 33},
                          Case{2, 0, 3, 100, 67},  // 66.67 rounds up
                          Case{1, 0, 4, 2, 1},     // a half rounds away from zero
                          Case{5, 5, 5, 300, 0}, Case{7, 5, 4, 300, 0},  // no range: no fill
                          Case{99999, 0, 99999, 639, 639}, Case{-2147483647, -2147483647, 2147483647, 640, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.value << " in " << c.min << ".." << c.max << " over " << c.width);
        EXPECT_EQ(ProgressColumn(c.value, c.min, c.max, c.width), c.column);
    }
}

TEST(ProgressFill, TheBarIsToldWhenItsFillWouldMoveAndAtTheEnds) {
    struct Case {
        int shown, next, min, max, width;
        bool moves;
    };
    for (const Case& c : {
             Case{0, 1, 0, 100000, 600, false},      // 0.006 px: nothing new
             Case{0, 0, 0, 100, 600, false},         // the same value again
             Case{99998, 99999, 0, 99999, 600, true},  // the last value is always shown
             Case{5, 0, 0, 100000, 600, true},       // back to the start
             Case{0, 1, 0, 1, 600, true},            // a one-step range
             Case{3, 4, 4, 4, 600, true},            // an empty range, a new value
             Case{4, 4, 4, 4, 600, false},
             Case{83, 84, 0, 100000, 600, true},     // 0.504 px rounds to column 1
             // A bordered bar 600 wide fills 598: its columns move at other values.
             Case{249, 250, 0, 100000, 600, true},   // the client width's column moves
             Case{250, 251, 0, 100000, 600, true},   // only the inner width's column moves
             Case{251, 252, 0, 100000, 600, false},
         }) {
        SCOPED_TRACE(::testing::Message() << c.shown << " -> " << c.next << " in " << c.min << ".." << c.max
                                          << " over " << c.width);
        EXPECT_EQ(ProgressFillMoves(c.shown, c.next, c.min, c.max, c.width), c.moves);
    }
}

// Walking a long run one value at a time, the bar is told about every column
// it passes through and about little else.
TEST(ProgressFill, AWholeRunTellsTheBarOncePerColumn) {
    for (int width : {1, 150, 600, 1920}) {
        SCOPED_TRACE(width);
        const int max = 100000;
        int shown = 0, told = 0;
        for (int v = 1; v <= max; ++v) {
            if (!ProgressFillMoves(shown, v, 0, max, width)) {
                EXPECT_EQ(ProgressColumn(v, 0, max, width), ProgressColumn(shown, 0, max, width)) << v;
                EXPECT_EQ(ProgressColumn(v, 0, max, width - 2), ProgressColumn(shown, 0, max, width - 2)) << v;
                continue;
            }
            shown = v;
            ++told;
        }
        EXPECT_EQ(shown, max);
        EXPECT_LE(told, 2 * width + 1);
    }
}

}  // namespace
}  // namespace fw
