#pragma once
// The main window's controls as data: kind, caption string, place in twips (inside a
// frame: relative to the frame), initial state. The Win32 window creates its
// controls from this table; the resize rules below move them.
#include <array>
#include <cstdint>

#include "localize/FerrowindResCONST.h"
#include "ui/layout/MainWindowRes.h"
#include "ui/layout/ControlTable.h"
#include "ui/layout/Twips.h"

namespace fw::mainwin {

enum Id : int {
    frameSelectSubscribers,
    frameProgress,
    cmdResyncSubscribers,
    cmdLogOutUsers,
    chkForceLampOff,
    cmdExit,
    progressBar,
    optSubscriberAll,
    optSubscriberExtensionRange,
    txtSubscriberExtensionRangeLow,
    lblExtensionTo,
    txtSubscriberExtensionRangeHigh,
    optSubscriberDL,
    comSubscribersDL,
    optSubscriberCOS,
    comSubscribersCOS,
    optSubscribersAssignedToSwitch,
    comSubscriberSwitch,
    optSubscribersInCSV,
    txtCSVPath,
    cmdBrowseForCSV,
    cmdAddToGrid,
    cmdClearGrid,
    gridSubscribers,
    cmdUnselectAll,
    cmdSelectAll,
    lblTotalGridRows,
    txtUsersInGrid,
    // Beyond the original window; appended, so the ids above keep their values.
    cmdSelectFailed,
    cmdSaveList,
    cmdStop,
    lblCsvStatus,
    cmdCsvDetails,
    lblStatus,
    kControlCount
};

using namespace layout::table;

using ControlSpec = layout::ControlRow<Id>;

// The status line under the progress bar: the progress frame is this much
// taller than it was designed, and the window with it.
inline constexpr int kStatusRowHeight = 240;

inline constexpr int kDesignClientWidth = 9900;
inline constexpr int kDesignClientHeight = 8280 + kStatusRowHeight;
inline constexpr int kMinWidth = 9900;
inline constexpr int kMinHeight = 6105;

// The resize rules are written for the window's outer size. Border and caption
// thickness differ between themes (Windows 10 adds invisible resize borders),
// so the rules get the outer size the layout was designed with: the client
// size plus these allowances, which put the designed controls where they
// were drawn (the frame fills the client width; the run buttons sit at
// height - 1230).
inline constexpr int kOuterAllowanceWidth = 0;
inline constexpr int kOuterAllowanceHeight = 690;

// The six option buttons are one group: optSubscriberAll starts it and
// txtCSVPath, the first control after the last option, starts the next.
inline constexpr std::array<ControlSpec, kControlCount> kControls = {{
    {frameSelectSubscribers, "frameSelectSubscribers", Kind::Frame, kNoParent, IDS_SELECT_SUBSCRIBERS,
     {60, 60, 9795, 6915}, kNone},
    {frameProgress, "frameProgress", Kind::Frame, kNoParent, IDS_PROGRESS,
     {60, 7020, 9735, 555 + kStatusRowHeight}, kNone},
    {cmdResyncSubscribers, "cmdResyncSubscribers", Kind::Button, kNoParent, IDS_RESYNC,
     {30, 7740 + kStatusRowHeight, 2145, 495}, kDisabled},
    {cmdLogOutUsers, "cmdLogOutUsers", Kind::Button, kNoParent, IDS_LOG_OUT,
     {2220, 7740 + kStatusRowHeight, 1875, 495}, kDisabled},
    {chkForceLampOff, "chkForceLampOff", Kind::CheckBox, kNoParent, IDS_FORCE_MWI_OFF,
     {4320, 7740 + kStatusRowHeight, 4155, 435}, kNone},
    {cmdExit, "cmdExit", Kind::Button, kNoParent, IDS_EXIT, {8670, 7740 + kStatusRowHeight, 1185, 495},
     kNone},
    {progressBar, "ProgressBar", Kind::Progress, frameProgress, kNoCaption, {60, 240, 9615, 255}, kNone},
    {optSubscriberAll, "optSubscriberAll", Kind::Option, frameSelectSubscribers, IDS_ALL_SUBSCRIBERS,
     {120, 240, 3735, 195}, kGroupStart | kSelected},
    {optSubscriberExtensionRange, "optSubscriberExtensionRange", Kind::Option, frameSelectSubscribers,
     IDS_EXTENSION_FROM, {120, 525, 4425, 195}, kNone},
    {txtSubscriberExtensionRangeLow, "txtSubscriberExtensionRangeLow", Kind::TextBox,
     frameSelectSubscribers, kNoCaption, {4590, 510, 1335, 285}, kMaxLen15},
    {lblExtensionTo, "Label25", Kind::Label, frameSelectSubscribers, IDS_EXTENSION_TO, {5970, 525, 255, 195},
     kNone},
    {txtSubscriberExtensionRangeHigh, "txtSubscriberExtensionRangeHigh", Kind::TextBox,
     frameSelectSubscribers, kNoCaption, {6270, 510, 1395, 285}, kMaxLen15},
    {optSubscriberDL, "optSubscriberDL", Kind::Option, frameSelectSubscribers, IDS_BY_DISTRIBUTION_LIST,
     {120, 840, 4455, 195}, kNone},
    {comSubscribersDL, "comSubscribersDL", Kind::DropDown, frameSelectSubscribers, kNoCaption,
     {4590, 810, 3075, 315}, kNone},
    {optSubscriberCOS, "optSubscriberCOS", Kind::Option, frameSelectSubscribers, IDS_BY_COS,
     {120, 1200, 4425, 195}, kNone},
    {comSubscribersCOS, "ComSubscribersCOS", Kind::DropDown, frameSelectSubscribers, kNoCaption,
     {4590, 1140, 3075, 315}, kNone},
    {optSubscribersAssignedToSwitch, "optSubscribersAssignedToSwitch", Kind::Option,
     frameSelectSubscribers, IDS_BY_SWITCH, {120, 1560, 4485, 195}, kNone},
    {comSubscriberSwitch, "comSubscriberSwitch", Kind::DropDown, frameSelectSubscribers, kNoCaption,
     {4590, 1500, 3075, 315}, kNone},
    {optSubscribersInCSV, "optSubscribersInCSV", Kind::Option, frameSelectSubscribers, IDS_BY_CSV_FILE,
     {120, 1920, 4485, 195}, kNone},
    {txtCSVPath, "txtCSVPath", Kind::TextBox, frameSelectSubscribers, kNoCaption, {4590, 1875, 3075, 285},
     kGroupStart},
    {cmdBrowseForCSV, "cmdBrowseForCSV", Kind::Button, frameSelectSubscribers, IDS_BROWSE,
     {7710, 1860, 1425, 315}, kNone},
    {cmdAddToGrid, "cmdView", Kind::Button, frameSelectSubscribers, IDS_ADD_TO_GRID, {120, 2220, 3075, 375},
     kNone},
    {cmdClearGrid, "cmdClearGrid", Kind::Button, frameSelectSubscribers, IDS_CLEAR_GRID,
     {3240, 2220, 1965, 375}, kNone},
    {gridSubscribers, "myGrid", Kind::Grid, frameSelectSubscribers, kNoCaption, {60, 2640, 9675, 3795}, kNone},
    {cmdUnselectAll, "cmdUnselectAll", Kind::Button, frameSelectSubscribers, IDS_DESELECT_ALL,
     {60, 6480, 2235, 375}, kNone},
    {cmdSelectAll, "cmdSelectAll", Kind::Button, frameSelectSubscribers, IDS_SELECT_ALL,
     {2340, 6480, 1935, 375}, kNone},
    {lblTotalGridRows, "lblTotalGridRows", Kind::Label, frameSelectSubscribers, IDS_USERS_IN_GRID,
     {5610, 6600, 1965, 255}, kRightAlign},
    {txtUsersInGrid, "txtUsersInGrid", Kind::TextBox, frameSelectSubscribers, kNoCaption,
     {7680, 6540, 855, 285}, kReadOnly},
    {cmdSelectFailed, "cmdSelectFailed", Kind::Button, frameSelectSubscribers, IDS_SELECT_FAILED,
     {4320, 6480, 1245, 375}, kDisabled},
    {cmdSaveList, "cmdSaveList", Kind::Button, frameSelectSubscribers, IDS_SAVE_LIST, {5250, 2220, 1965, 375},
     kNone},
    // Shown while a run's rows are processed; the bar then leaves it room.
    {cmdStop, "cmdStop", Kind::Button, frameProgress, IDS_STOP, {8490, 180, 1185, 330}, kHidden},
    // What the last CSV add read, in the gap between the two frames.
    {lblCsvStatus, "lblCsvStatus", Kind::Label, kNoParent, kNoCaption, {120, 6883, 9675, 210}, kHidden},
    {cmdCsvDetails, "cmdCsvDetails", Kind::Button, frameSelectSubscribers, IDS_CSV_DETAILS,
     {8610, 6480, 1125, 375}, kHidden},
    // Where long work stands (done of total, rate, time left, alias,
    // failures), and after it what it came to; under the bar.
    {lblStatus, "lblStatus", Kind::Label, frameProgress, kNoCaption, {60, 540, 9615, 210}, kNone},
}};

// The menu bar: Help and its items.
inline constexpr layout::MenuSpec kMenu[] = {
    {0, "mnuHelp", IDS_HELP, layout::MenuKind::Popup},
    {IDM_HELP_HELP, "Help", IDS_HELP, layout::MenuKind::Item},
    {0, "seperator", kNoCaption, layout::MenuKind::Separator},
    {IDM_HELP_ABOUT, "About", IDS_ABOUT, layout::MenuKind::Item},
    {IDM_HELP_CHECK_FOR_UPDATED_VERSION, "mnuCheckForUpdatedVersion", IDS_CHECK_FOR_UPDATE,
     layout::MenuKind::Item},
};

// Places of every control, in twips, as the resize rules leave them.
using Placement = std::array<TwipsRect, kControlCount>;

Placement DesignPlacement();

inline constexpr WindowSize OuterFromClient(WindowSize client) {
    return {client.width + kOuterAllowanceWidth, client.height + kOuterAllowanceHeight};
}
inline constexpr WindowSize ClientFromOuter(WindowSize outer) {
    return {outer.width - kOuterAllowanceWidth, outer.height - kOuterAllowanceHeight};
}

// The Resize event: the corrected outer size (at least 9900 x 6105) and the
// controls' new places. A minimized window changes nothing.
WindowSize ApplyResize(Placement& places, WindowSize outer, bool minimized);

// The progress bar while cmdStop is shown beside it, inside its frame.
TwipsRect ProgressBarBesideStop(const Placement& places);

// Absolute place in the window's client area (frames add their own offset).
TwipsRect ClientRect(const Placement& places, Id id);

}  // namespace fw::mainwin
