// frmAbout's layout table: every control lies inside the client area, the
// captions are the window's ids, and the version line has its blanks.
#include "ui/layout/AboutWindowLayout.h"

#include <gtest/gtest.h>

#include <set>

namespace fw::aboutwin {
namespace {

TEST(AboutWindowLayoutTest, ControlsInsideTheWindowInTableOrder) {
    for (size_t i = 0; i < kControls.size(); ++i) {
        const ControlSpec& c = kControls[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<size_t>(c.id), i);
        EXPECT_GE(c.rect.left, 0);
        EXPECT_GE(c.rect.top, 0);
        EXPECT_LE(c.rect.left + c.rect.width, kClientWidth);
        EXPECT_LE(c.rect.top + c.rect.height, kClientHeight);
    }
}

TEST(AboutWindowLayoutTest, CaptionsAreTheAboutWindowsStringIds) {
    std::set<int> ids;
    for (const ControlSpec& c : kControls)
        if (c.captionId != kNoCaption) ids.insert(c.captionId);
    EXPECT_EQ(ids, (std::set<int>{IDS_OK, IDS_MAKER_CITY, IDS_MAKER_COUNTRY, IDS_CHANGE_LANGUAGE, IDS_TRADEMARKS,
                                  IDS_COPYRIGHT, IDS_MAKER_NAME, IDS_VERSION}));
    EXPECT_EQ(kControls[lblChangeLanguage].kind, Kind::Link);
    EXPECT_TRUE(kControls[cmdOK].flags & kDefaultButton);
}

TEST(AboutWindowLayoutTest, VersionTextHasItsBlanks) {
    EXPECT_EQ(VersionText(3, 0, 19), u" 3.0 Build 19");
    EXPECT_EQ(VersionText(12, 34, 0), u" 12.34 Build 0");
}

}  // namespace
}  // namespace fw::aboutwin
