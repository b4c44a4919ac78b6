/*
 * Holds the window's whole design as constants, with nothing run here. Each row of kControls ties
 * an Id to its name, kind, parent, caption and place in twips, and the rows stand in the order of
 * the enumerators. The client size is in the same unit, so places and window scale together.
 */
#pragma once
// The "Past runs" window as data: the find box over the list of runs, the
// list, and what can be done with the chosen run.
#include <array>

#include "localize/FerrowindResCONST.h"
#include "ui/layout/ControlTable.h"
#include "ui/layout/Twips.h"

namespace fw::pastwin {

enum Id : int {
    lblFind,
    txtFilter,
    lblCounts,
    lblRuns,
    gridRuns,
    cmdOpenRecord,
    cmdShowInLog,
    cmdLoad,
    chkNotDoneOnly,
    cmdClose,
    // Stays last: its value is the number of controls before it, 10 here, and it sizes kControls.
    kControlCount
};

using namespace layout::table;
using ControlSpec = layout::ControlRow<Id>;

// The list and cmdClose both end at 12060 (120 + 11940 and 10800 + 1260), leaving 120 on the right
// as on the left.
inline constexpr int kClientWidth = 12180;
inline constexpr int kClientHeight = 6300;

// A row too many fails to compile; a missing one need not.
inline constexpr std::array<ControlSpec, kControlCount> kControls = {{
    {lblFind, "lblFind", Kind::Label, kNoParent, IDS_FIND, {120, 165, 945, 195}, kNone, 10},
    {txtFilter, "txtFilter", Kind::TextBox, kNoParent, IDS_PAST_FILTER_CUE, {1110, 120, 4200, 285}, kCueBanner, 20,
     IDS_FIND},
    {lblCounts, "lblCounts", Kind::Label, kNoParent, kNoCaption, {5460, 165, 6600, 195}, kRightAlign, 30},
    {lblRuns, "lblRuns", Kind::Label, kNoParent, IDS_PAST_LIST, {120, 555, 11940, 195}, kNone, 40},
    {gridRuns, "gridRuns", Kind::Grid, kNoParent, kNoCaption, {120, 780, 11940, 4740}, kNone, 50, IDS_PAST_LIST},
    {cmdOpenRecord, "cmdOpenRecord", Kind::Button, kNoParent, IDS_PAST_OPEN_RECORD, {120, 5730, 2400, 375}, kNone,
     60},
    {cmdShowInLog, "cmdShowInLog", Kind::Button, kNoParent, IDS_PAST_SHOW_IN_LOG, {2580, 5730, 2400, 375}, kNone,
     70},
    {cmdLoad, "cmdLoad", Kind::Button, kNoParent, IDS_PAST_LOAD, {5040, 5730, 2400, 375}, kNone, 80},
    {chkNotDoneOnly, "chkNotDoneOnly", Kind::CheckBox, kNoParent, IDS_PAST_NOT_DONE_ONLY, {7560, 5760, 3060, 315},
     kNone, 90},
    {cmdClose, "cmdClose", Kind::Button, kNoParent, IDS_CLOSE, {10800, 5730, 1260, 375}, kDefaultButton, 100},
}};

}  // namespace fw::pastwin
