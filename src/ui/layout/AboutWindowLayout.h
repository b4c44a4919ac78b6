#pragma once
// The About window as data: its controls in twips, their captions, and the version
// line it shows.
#include <array>

#include "localize/FerrowindResCONST.h"
#include "platform/Text.h"
#include "ui/layout/ControlTable.h"
#include "ui/layout/Twips.h"

namespace fw::aboutwin {

enum Id : int {
    picMervaneLogo,
    lblVersionTitle,  // element 1 of its label array
    lblVersion,
    lblCopyright,
    lblTrademark,
    lblChangeLanguage,
    picHalvardLogo,
    lblHalvardAddress1,
    lblHalvardAddress2,
    lblHalvardAddress3,
    cmdOK,
    kControlCount
};

using namespace layout::table;
using ControlSpec = layout::ControlRow<Id>;

// The window's designed outer size, used as its client size so that the
// lowest controls (the maker's logo, OK) are never cut by a thick frame.
inline constexpr int kClientWidth = 6090;
inline constexpr int kClientHeight = 3285;

inline constexpr std::array<ControlSpec, kControlCount> kControls = {{
    {picMervaneLogo, "picMervaneLogo", Kind::Picture, kNoParent, kNoCaption, {180, 60, 2190, 870}, kNone, 10},
    {lblVersionTitle, "lblVersionTitle", Kind::Label, kNoParent, IDS_VERSION, {3240, 300, 975, 195}, kBold, 20},
    {lblVersion, "lblVersion", Kind::Label, kNoParent, kNoCaption, {4260, 300, 1755, 255}, kNone, 30},
    {lblCopyright, "lblCopyright", Kind::Label, kNoParent, IDS_COPYRIGHT, {180, 1140, 5835, 195}, kNone, 40},
    {lblTrademark, "lblTrademark", Kind::Label, kNoParent, IDS_TRADEMARKS, {180, 1500, 5835, 195}, kNone, 50},
    // A link in the system's link colour: the language menu opens from it.
    {lblChangeLanguage, "lblChangeLanguage", Kind::Link, kNoParent, IDS_CHANGE_LANGUAGE,
     {180, 1860, 2895, 195}, kUnderline, 60},
    {picHalvardLogo, "picHalvardLogo", Kind::Picture, kNoParent, kNoCaption, {60, 2280, 1560, 930}, kNone, 70},
    {lblHalvardAddress1, "lblHalvardAddress1", Kind::Label, kNoParent, IDS_MAKER_NAME, {1680, 2460, 2835, 195},
     kNone, 80},
    {lblHalvardAddress2, "lblHalvardAddress2", Kind::Label, kNoParent, IDS_MAKER_CITY, {1680, 2700, 2835, 195},
     kNone, 90},
    {lblHalvardAddress3, "lblHalvardAddress3", Kind::Label, kNoParent, IDS_MAKER_COUNTRY,
     {1680, 2940, 2835, 195}, kNone, 100},
    {cmdOK, "cmdOK", Kind::Button, kNoParent, IDS_OK, {4680, 2760, 1275, 375}, kDefaultButton, 110},
}};

// A blank, major.minor, " Build", a blank and the revision: " 3.0 Build 19".
Text VersionText(int major, int minor, int revision);

}  // namespace fw::aboutwin
