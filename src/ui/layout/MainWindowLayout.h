#pragma once
// frmMain's controls as data: kind, caption string, place in twips (inside a
// frame: relative to the frame), initial state. The Win32 window creates its
// controls from this table; the resize rules below move them.
#include <array>
#include <cstdint>

#include "ui/layout/Twips.h"

namespace fw::mainwin {

enum class Kind { Frame, Button, Option, CheckBox, TextBox, DropDown, Label, Grid, Progress };

enum Id : int {
    frameSelectSubscribers,
    frameProgress,
    cmdResyncSubscribers,
    cmdLogOutUsers,
    chkForceLampOff,
    cmdExit,
    ProgressBar,
    optSubscriberAll,
    optSubscriberExtensionRange,
    txtSubscriberExtensionRangeLow,
    Label25,
    txtSubscriberExtensionRangeHigh,
    optSubscriberDL,
    comSubscribersDL,
    optSubscriberCOS,
    ComSubscribersCOS,
    optSubscribersAssignedToSwitch,
    comSubscriberSwitch,
    optSubscribersInCSV,
    txtCSVPath,
    cmdBrowseForCSV,
    comHiddenDL,
    comHiddenCOS,
    cmdView,
    cmdClearGrid,
    myGrid,
    cmdUnselectAll,
    cmdSelectAll,
    lblTotalGridRows,
    txtUsersInGrid,
    kControlCount
};

enum Flags : uint32_t {
    kNone = 0,
    kDisabled = 1u << 0,
    kHidden = 1u << 1,
    kSorted = 1u << 2,
    kReadOnly = 1u << 3,
    kRightAlign = 1u << 4,
    kGroupStart = 1u << 5,
    kSelected = 1u << 6,   // option button on at start
    kMaxLen15 = 1u << 7,
};

inline constexpr int kNoParent = -1;
inline constexpr int kNoCaption = -1;

struct ControlSpec {
    Id id;
    const char* name;
    Kind kind;
    int parent;     // a frame's Id, or kNoParent for the window itself
    int captionId;  // string id, or kNoCaption
    TwipsRect rect;
    uint32_t flags;
};

inline constexpr int kDesignClientWidth = 9900;
inline constexpr int kDesignClientHeight = 8280;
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

inline constexpr std::array<ControlSpec, kControlCount> kControls = {{
    {frameSelectSubscribers, "frameSelectSubscribers", Kind::Frame, kNoParent, 40, {60, 60, 9795, 6915}, kNone},
    {frameProgress, "frameProgress", Kind::Frame, kNoParent, 34, {60, 7020, 9735, 555}, kNone},
    {cmdResyncSubscribers, "cmdResyncSubscribers", Kind::Button, kNoParent, 35, {30, 7740, 2145, 495}, kDisabled},
    {cmdLogOutUsers, "cmdLogOutUsers", Kind::Button, kNoParent, 31, {2220, 7740, 1875, 495}, kDisabled},
    {chkForceLampOff, "chkForceLampOff", Kind::CheckBox, kNoParent, 27, {4320, 7740, 4155, 435}, kNone},
    {cmdExit, "cmdExit", Kind::Button, kNoParent, 26, {8670, 7740, 1185, 495}, kNone},
    {ProgressBar, "ProgressBar", Kind::Progress, frameProgress, kNoCaption, {60, 240, 9615, 255}, kNone},
    {optSubscriberAll, "optSubscriberAll", Kind::Option, frameSelectSubscribers, 7, {120, 240, 3735, 195},
     kGroupStart | kSelected},
    {optSubscriberExtensionRange, "optSubscriberExtensionRange", Kind::Option, frameSelectSubscribers, 43,
     {120, 525, 4425, 195}, kNone},
    {txtSubscriberExtensionRangeLow, "txtSubscriberExtensionRangeLow", Kind::TextBox, frameSelectSubscribers,
     kNoCaption, {4590, 510, 1335, 285}, kMaxLen15 | kGroupStart},
    {Label25, "Label25", Kind::Label, frameSelectSubscribers, 44, {5970, 525, 255, 195}, kNone},
    {txtSubscriberExtensionRangeHigh, "txtSubscriberExtensionRangeHigh", Kind::TextBox, frameSelectSubscribers,
     kNoCaption, {6270, 510, 1395, 285}, kMaxLen15},
    {optSubscriberDL, "optSubscriberDL", Kind::Option, frameSelectSubscribers, 10, {120, 840, 4455, 195}, kNone},
    {comSubscribersDL, "comSubscribersDL", Kind::DropDown, frameSelectSubscribers, kNoCaption,
     {4590, 810, 3075, 315}, kSorted},
    {optSubscriberCOS, "optSubscriberCOS", Kind::Option, frameSelectSubscribers, 9, {120, 1200, 4425, 195}, kNone},
    {ComSubscribersCOS, "ComSubscribersCOS", Kind::DropDown, frameSelectSubscribers, kNoCaption,
     {4590, 1140, 3075, 315}, kSorted},
    {optSubscribersAssignedToSwitch, "optSubscribersAssignedToSwitch", Kind::Option, frameSelectSubscribers, 8,
     {120, 1560, 4485, 195}, kNone},
    {comSubscriberSwitch, "comSubscriberSwitch", Kind::DropDown, frameSelectSubscribers, kNoCaption,
     {4590, 1500, 3075, 315}, kNone},
    {optSubscribersInCSV, "optSubscribersInCSV", Kind::Option, frameSelectSubscribers, 11, {120, 1920, 4485, 195},
     kNone},
    {txtCSVPath, "txtCSVPath", Kind::TextBox, frameSelectSubscribers, kNoCaption, {4590, 1875, 3075, 285}, kNone},
    {cmdBrowseForCSV, "cmdBrowseForCSV", Kind::Button, frameSelectSubscribers, 12, {7710, 1860, 1425, 315}, kNone},
    {comHiddenDL, "comHiddenDL", Kind::DropDown, frameSelectSubscribers, kNoCaption, {8220, 480, 1515, 315},
     kHidden | kSorted},
    {comHiddenCOS, "comHiddenCOS", Kind::DropDown, frameSelectSubscribers, kNoCaption, {8220, 180, 1515, 315},
     kHidden | kSorted},
    {cmdView, "cmdView", Kind::Button, frameSelectSubscribers, 5, {120, 2220, 3075, 375}, kNone},
    {cmdClearGrid, "cmdClearGrid", Kind::Button, frameSelectSubscribers, 16, {3240, 2220, 1965, 375}, kNone},
    {myGrid, "myGrid", Kind::Grid, frameSelectSubscribers, kNoCaption, {60, 2640, 9675, 3795}, kNone},
    {cmdUnselectAll, "cmdUnselectAll", Kind::Button, frameSelectSubscribers, 54, {60, 6480, 2235, 375}, kNone},
    {cmdSelectAll, "cmdSelectAll", Kind::Button, frameSelectSubscribers, 37, {2340, 6480, 1935, 375}, kNone},
    {lblTotalGridRows, "lblTotalGridRows", Kind::Label, frameSelectSubscribers, 48, {5610, 6600, 1965, 255},
     kRightAlign},
    {txtUsersInGrid, "txtUsersInGrid", Kind::TextBox, frameSelectSubscribers, kNoCaption, {7680, 6540, 855, 285},
     kReadOnly},
}};

// Places of every control, in twips, as the resize rules leave them.
using Placement = std::array<TwipsRect, kControlCount>;

Placement DesignPlacement();

struct WindowSize {
    int width;  // twips
    int height;
};

inline constexpr WindowSize OuterFromClient(WindowSize client) {
    return {client.width + kOuterAllowanceWidth, client.height + kOuterAllowanceHeight};
}
inline constexpr WindowSize ClientFromOuter(WindowSize outer) {
    return {outer.width - kOuterAllowanceWidth, outer.height - kOuterAllowanceHeight};
}

// The Resize event: the corrected outer size (at least 9900 x 6105) and the
// controls' new places. A minimized window changes nothing.
WindowSize ApplyResize(Placement& places, WindowSize outer, bool minimized);

// Absolute place in the window's client area (frames add their own offset).
TwipsRect ClientRect(const Placement& places, Id id);

}  // namespace fw::mainwin
