// Where the window reopens, over a table of screen layouts: the one it was
// left on, a screen removed, a DPI changed, the taskbar moved, a window
// dragged nearly off the desktop.
#include "ui/layout/WindowPlacement.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

// 1920×1080 at 96 DPI with the taskbar below; to its right 2560×1440 at 144.
const Monitor kLaptop{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96};
// Starts at x = 1920, exactly where kLaptop ends, so a window can straddle the two, and the
// differing DPI makes any rescaling show in the expected numbers.
const Monitor kWide{{1920, 0, 4480, 1440}, {1920, 0, 4480, 1400}, 144};
// Same rectangles as kWide, so a case that swaps one for the other changes nothing but the scale.
const Monitor kWide192{{1920, 0, 4480, 1440}, {1920, 0, 4480, 1400}, 192};
// The work area begins at y = 40, so a title bar at y = 0, which is acceptable on kLaptop, lies
// outside it here.
const Monitor kLaptopTaskbarOnTop{{0, 0, 1920, 1080}, {0, 40, 1920, 1080}, 96};
const Monitor kLeftOfLaptop{{-1280, 0, 0, 1024}, {-1280, 0, 0, 984}, 96};

// These are sizes at 96 DPI. At 144 they grow by half to 990×918, whose halves 495 and 459 appear
// in the first case below.
constexpr int kDesignedWidth = 660, kDesignedHeight = 612;

// primary is an index into monitors, so it has to be adjusted when a case's list is reordered or
// shortened.
struct Case {
    const char* situation;
    std::optional<WindowPlace> saved;
    std::vector<Monitor> monitors;
    size_t primary;
    WindowPlace expected;
};

// A window that stays in place keeps its top left corner when rescaled: 800×600 at 144 DPI becomes
// 1067×800 at 192, so 2000,100 ends at 3067,900. A centred one is rescaled first: 800×600 becomes
// 533×400 at 96, and (1920 - 533) / 2 gives 693. Clipping limits the size but not the position,
// which is why the window at 10,10 ends at 1930,1050.
const Case kCases[] = {
    {"first opening: the designed size at the primary screen's DPI, centred on its work area", std::nullopt,
     {kLaptop, kWide}, 1, {{1920 + 1280 - 495, 700 - 459, 1920 + 1280 + 495, 700 + 459}, 144}},
    {"left on the wide screen, both present: as it was", WindowPlace{{2000, 100, 2800, 700}, 144, true},
     {kLaptop, kWide}, 0, {{2000, 100, 2800, 700}, 144, true}},
    {"the wide screen removed: centred on the laptop, at its DPI", WindowPlace{{2000, 100, 2800, 700}, 144},
     {kLaptop}, 0, {{693, 320, 1226, 720}, 96}},
    {"the wide screen now at 192 DPI: in place, rescaled", WindowPlace{{2000, 100, 2800, 700}, 144},
     {kLaptop, kWide192}, 0, {{2000, 100, 3067, 900}, 192}},
    {"the taskbar moved on top of the title bar: centred on that screen", WindowPlace{{100, 0, 900, 600}, 96},
     {kLaptopTaskbarOnTop}, 0, {{560, 260, 1360, 860}, 96}},
    {"the same place with the taskbar below: as it was", WindowPlace{{100, 0, 900, 600}, 96}, {kLaptop}, 0,
     {{100, 0, 900, 600}, 96}},
    {"dragged left until 50 pixels of title bar show: centred", WindowPlace{{-750, 100, 50, 700}, 96}, {kLaptop}, 0,
     {{560, 220, 1360, 820}, 96}},
    {"dragged left with 100 pixels of title bar showing: as it was", WindowPlace{{-700, 100, 100, 700}, 96},
     {kLaptop}, 0, {{-700, 100, 100, 700}, 96}},
    {"on a screen left of the primary, negative coordinates: as it was", WindowPlace{{-1200, 50, -400, 650}, 96},
     {kLaptop, kLeftOfLaptop}, 0, {{-1200, 50, -400, 650}, 96}},
    {"that left screen removed: centred on the laptop", WindowPlace{{-1200, 50, -400, 650}, 96, true}, {kLaptop}, 0,
     {{560, 220, 1360, 820}, 96, true}},
    {"across two screens: the DPI of the one holding most of the title bar",
     WindowPlace{{1500, 100, 2700, 700}, 96}, {kLaptop, kWide}, 0, {{1500, 100, 3300, 1000}, 144}},
    {"bigger than the screen it lands on: clipped to the work area", WindowPlace{{10, 10, 3000, 2000}, 96},
     {kLaptop}, 0, {{10, 10, 1930, 1050}, 96}},
    {"a saved place with no sane DPI: as a first opening", WindowPlace{{10, 10, 500, 500}, 0}, {kLaptop}, 0,
     {{630, 214, 1290, 826}, 96}},
};

TEST(WindowPlacement, OverScreenLayouts) {
    for (const Case& c : kCases) {
        const WindowPlace got = PlaceWindow(c.saved, c.monitors, c.primary, kDesignedWidth, kDesignedHeight);
        EXPECT_EQ(got, c.expected) << c.situation << ": got " << ToUtf8(WindowPlaceText(got));
    }
}

// Whatever was saved, the window opens with its title bar on a work area.
TEST(WindowPlacement, NeverOffScreen) {
    const std::vector<Monitor> layouts[] = {{kLaptop}, {kLaptop, kWide}, {kLaptopTaskbarOnTop, kLeftOfLaptop}};
    // Each layout gets 21 positions across, 12 down and 3 DPIs, 756 saved places in all, many of
    // them far from every screen.
    for (const auto& monitors : layouts)
        for (int x = -5000; x <= 6000; x += 550)
            for (int y = -2000; y <= 3000; y += 450)
                for (int dpi : {96, 144, 192}) {
                    const WindowPlace got = PlaceWindow(WindowPlace{{x, y, x + 900, y + 700}, dpi}, monitors, 0, 660, 612);
                    // A single monitor has to meet all four conditions: the top edge inside its
                    // work area with 30 pixels below it, and more than 60 pixels of the width
                    // showing. Parts on two screens do not add up.
                    bool onWork = false;
                    for (const Monitor& m : monitors)
                        onWork = onWork || (got.rect.top >= m.work.top && got.rect.top + 30 <= m.work.bottom &&
                                            got.rect.left < m.work.right - 60 && got.rect.right > m.work.left + 60);
                    EXPECT_TRUE(onWork) << x << "," << y << " at " << dpi << ": " << ToUtf8(WindowPlaceText(got));
                }
}

TEST(WindowPlacement, SettingsText) {
    const WindowPlace p{{-1200, 50, -400, 650}, 144, true};
    // The order is left, top, right, bottom, DPI, then the flag as 0 or 1.
    EXPECT_EQ(WindowPlaceText(p), u"-1200,50,-400,650,144,1");
    EXPECT_EQ(ReadWindowPlace(WindowPlaceText(p)), p);
    // Among these are too few and too many fields, a right edge left of the left one (5 against
    // 10), a DPI of 0, a flag of 2, a letter, a trailing space and a number too big for 32 bits.
    // Each must be refused whole, not read in part.
    for (const char16_t* bad : {u"", u"1,2,3", u"1,2,3,4,96,1,7", u"10,10,5,20,96,0", u"0,0,10,10,0,0",
                                u"0,0,10,10,96,2", u"a,0,10,10,96,0", u"0,0,10,10,96,0 ", u"0,0,1000000000000,10,96,0"})
        EXPECT_FALSE(ReadWindowPlace(bad).has_value()) << ToUtf8(bad);
}

}  // namespace
}  // namespace fw
