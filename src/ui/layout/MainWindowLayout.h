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
    // The row above the grid that finds, shows and counts its rows.
    lblFind,
    txtFilter,
    lblShow,
    comShow,
    lblCounts,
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

// The six option buttons in the selection frame are one group: one tab
// stop (the option that is on), the arrow keys moving between them. Each
// option's input control follows it in tab order, as on the screen.
inline constexpr std::array<ControlSpec, kControlCount> kControls = {{
    {frameSelectSubscribers, "frameSelectSubscribers", Kind::Frame, kNoParent, IDS_SELECT_SUBSCRIBERS,
     {60, 60, 9795, 6915}, kNone, 0},
    {frameProgress, "frameProgress", Kind::Frame, kNoParent, IDS_PROGRESS,
     {60, 7020, 9735, 555 + kStatusRowHeight}, kNone, 0},
    {cmdResyncSubscribers, "cmdResyncSubscribers", Kind::Button, kNoParent, IDS_RESYNC,
     {30, 7740 + kStatusRowHeight, 2145, 495}, kDisabled, 280},
    {cmdLogOutUsers, "cmdLogOutUsers", Kind::Button, kNoParent, IDS_LOG_OUT,
     {2220, 7740 + kStatusRowHeight, 1875, 495}, kDisabled, 290},
    {chkForceLampOff, "chkForceLampOff", Kind::CheckBox, kNoParent, IDS_FORCE_MWI_OFF,
     {4320, 7740 + kStatusRowHeight, 4155, 435}, kNone, 300},
    {cmdExit, "cmdExit", Kind::Button, kNoParent, IDS_EXIT, {8670, 7740 + kStatusRowHeight, 1185, 495}, kNone,
     310},
    {progressBar, "ProgressBar", Kind::Progress, frameProgress, kNoCaption, {60, 240, 9615, 255}, kNone, 260,
     IDS_PROGRESS},
    {optSubscriberAll, "optSubscriberAll", Kind::Option, frameSelectSubscribers, IDS_ALL_SUBSCRIBERS,
     {120, 240, 3735, 195}, kSelected, 10},
    {optSubscriberExtensionRange, "optSubscriberExtensionRange", Kind::Option, frameSelectSubscribers,
     IDS_EXTENSION_FROM, {120, 525, 4425, 195}, kNone, 20},
    {txtSubscriberExtensionRangeLow, "txtSubscriberExtensionRangeLow", Kind::TextBox,
     frameSelectSubscribers, kNoCaption, {4590, 510, 1335, 285}, kMaxLen15, 30, IDS_NAME_EXTENSION_FROM},
    {lblExtensionTo, "Label25", Kind::Label, frameSelectSubscribers, IDS_EXTENSION_TO, {5970, 525, 255, 195},
     kLabelsNext, 40},
    {txtSubscriberExtensionRangeHigh, "txtSubscriberExtensionRangeHigh", Kind::TextBox,
     frameSelectSubscribers, kNoCaption, {6270, 510, 1395, 285}, kMaxLen15, 50, IDS_NAME_EXTENSION_TO},
    {optSubscriberDL, "optSubscriberDL", Kind::Option, frameSelectSubscribers, IDS_BY_DISTRIBUTION_LIST,
     {120, 840, 4455, 195}, kNone, 60},
    {comSubscribersDL, "comSubscribersDL", Kind::DropDown, frameSelectSubscribers, kNoCaption,
     {4590, 810, 3075, 315}, kNone, 70, IDS_NAME_DISTRIBUTION_LIST},
    {optSubscriberCOS, "optSubscriberCOS", Kind::Option, frameSelectSubscribers, IDS_BY_COS,
     {120, 1200, 4425, 195}, kNone, 80},
    {comSubscribersCOS, "ComSubscribersCOS", Kind::DropDown, frameSelectSubscribers, kNoCaption,
     {4590, 1140, 3075, 315}, kNone, 90, IDS_NAME_CLASS_OF_SERVICE},
    {optSubscribersAssignedToSwitch, "optSubscribersAssignedToSwitch", Kind::Option,
     frameSelectSubscribers, IDS_BY_SWITCH, {120, 1560, 4485, 195}, kNone, 100},
    {comSubscriberSwitch, "comSubscriberSwitch", Kind::DropDown, frameSelectSubscribers, kNoCaption,
     {4590, 1500, 3075, 315}, kNone, 110, IDS_NAME_SWITCH},
    {optSubscribersInCSV, "optSubscribersInCSV", Kind::Option, frameSelectSubscribers, IDS_BY_CSV_FILE,
     {120, 1920, 4485, 195}, kNone, 120},
    {txtCSVPath, "txtCSVPath", Kind::TextBox, frameSelectSubscribers, kNoCaption, {4590, 1875, 3075, 285},
     kNone, 130, IDS_NAME_CSV_PATH},
    {cmdBrowseForCSV, "cmdBrowseForCSV", Kind::Button, frameSelectSubscribers, IDS_BROWSE,
     {7710, 1860, 1425, 315}, kNone, 140},
    {cmdAddToGrid, "cmdView", Kind::Button, frameSelectSubscribers, IDS_ADD_TO_GRID, {120, 2220, 3075, 375},
     kNone, 150},
    {cmdClearGrid, "cmdClearGrid", Kind::Button, frameSelectSubscribers, IDS_CLEAR_GRID,
     {3240, 2220, 1965, 375}, kNone, 160},
    // Below the filter row (the designed grid was 3795 high at 2640).
    {gridSubscribers, "myGrid", Kind::Grid, frameSelectSubscribers, kNoCaption, {60, 3000, 9675, 3435}, kNone,
     180, IDS_NAME_SUBSCRIBERS},
    {cmdUnselectAll, "cmdUnselectAll", Kind::Button, frameSelectSubscribers, IDS_DESELECT_ALL,
     {60, 6480, 2235, 375}, kNone, 190},
    {cmdSelectAll, "cmdSelectAll", Kind::Button, frameSelectSubscribers, IDS_SELECT_ALL,
     {2340, 6480, 1935, 375}, kNone, 200},
    {lblTotalGridRows, "lblTotalGridRows", Kind::Label, frameSelectSubscribers, IDS_USERS_IN_GRID,
     {5610, 6600, 1965, 255}, kRightAlign | kLabelsNext, 220},
    {txtUsersInGrid, "txtUsersInGrid", Kind::TextBox, frameSelectSubscribers, kNoCaption,
     {7680, 6540, 855, 285}, kReadOnly, 230, IDS_USERS_IN_GRID},
    {cmdSelectFailed, "cmdSelectFailed", Kind::Button, frameSelectSubscribers, IDS_SELECT_FAILED,
     {4320, 6480, 1245, 375}, kDisabled, 210},
    {cmdSaveList, "cmdSaveList", Kind::Button, frameSelectSubscribers, IDS_SAVE_LIST, {5250, 2220, 1965, 375},
     kNone, 170},
    // Shown while a run's rows are processed; the bar then leaves it room.
    {cmdStop, "cmdStop", Kind::Button, frameProgress, IDS_STOP, {8490, 180, 1185, 330}, kHidden, 270},
    // What the last CSV add read, in the gap between the two frames.
    {lblCsvStatus, "lblCsvStatus", Kind::Label, kNoParent, kNoCaption, {120, 6883, 9675, 210}, kHidden, 250},
    {cmdCsvDetails, "cmdCsvDetails", Kind::Button, frameSelectSubscribers, IDS_CSV_DETAILS,
     {8610, 6480, 1125, 375}, kHidden, 240},
    // The filter row: what the grid shows of its rows, never the rows themselves.
    {lblFind, "lblFind", Kind::Label, frameSelectSubscribers, IDS_FIND, {120, 2700, 945, 195}, kNone, 171},
    {txtFilter, "txtFilter", Kind::TextBox, frameSelectSubscribers, IDS_FILTER_CUE, {1110, 2655, 2850, 285},
     kCueBanner, 172, IDS_FIND},
    {lblShow, "lblShow", Kind::Label, frameSelectSubscribers, IDS_SHOW, {3990, 2700, 855, 195}, kRightAlign,
     173},
    {comShow, "comShow", Kind::DropDown, frameSelectSubscribers, kNoCaption, {4890, 2640, 1905, 315}, kNone, 174,
     IDS_SHOW},
    {lblCounts, "lblCounts", Kind::Label, frameSelectSubscribers, kNoCaption, {6870, 2700, 2865, 195},
     kRightAlign, 175},
    // Where long work stands (done of total, rate, time left, alias,
    // failures), and after it what it came to; under the bar.
    {lblStatus, "lblStatus", Kind::Label, frameProgress, kNoCaption, {60, 540, 9615, 210}, kNone, 275},
}};

// The menu bar: Tasks and Help with their items.
inline constexpr layout::MenuSpec kMenu[] = {
    {0, "mnuTasks", IDS_MENU_TASKS, layout::MenuKind::Popup},
    {IDM_TASKS_COMMAND_LINE, "mnuCommandLine", IDS_COMMAND_LINE, layout::MenuKind::Item},
    {IDM_TASKS_SCHEDULE, "mnuSchedule", IDS_SCHEDULE, layout::MenuKind::Item},
    {IDM_TASKS_PAST_RUNS, "mnuPastRuns", IDS_PAST_RUNS, layout::MenuKind::Item},
    {0, "separatorTasks", kNoCaption, layout::MenuKind::Separator},
    {IDM_TASKS_RESET_LAYOUT, "mnuResetLayout", IDS_RESET_LAYOUT, layout::MenuKind::Item},
    {0, "mnuHelp", IDS_HELP, layout::MenuKind::Popup},
    {IDM_HELP_HELP, "Help", IDS_HELP, layout::MenuKind::Item},
    {0, "seperator", kNoCaption, layout::MenuKind::Separator},
    {IDM_HELP_ABOUT, "About", IDS_ABOUT, layout::MenuKind::Item},
    {IDM_HELP_CHECK_FOR_UPDATED_VERSION, "mnuCheckForUpdatedVersion", IDS_CHECK_FOR_UPDATE,
     layout::MenuKind::Item},
};

// Keys that act wherever the focus is in the window, each as its one
// command: F1 opens the help; Ctrl+F puts the cursor in the Find box; Ctrl+C
// copies (the shown rows from the grid, the selected text from any other
// control); Esc empties the Find box when it has the focus and text, and
// stops an add or a run otherwise; Ctrl+H opens the past runs (the history).
inline constexpr layout::AcceleratorSpec kKeys[] = {
    {layout::kKeyF1, layout::kNoModifier, IDM_HELP_HELP, "F1"},
    {'F', layout::kCtrl, IDM_FIND, "Ctrl+F"},
    {'C', layout::kCtrl, IDM_COPY, "Ctrl+C"},
    {layout::kKeyEscape, layout::kNoModifier, IDM_ESCAPE, "Esc"},
    {'H', layout::kCtrl, IDM_TASKS_PAST_RUNS, "Ctrl+H"},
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
