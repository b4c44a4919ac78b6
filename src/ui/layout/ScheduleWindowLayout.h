/*
 * Describes the window through constant tables alone. The Id enumerators name the controls and
 * size kControls, whose rows give each control's kind, caption, place and flags. Two smaller
 * tables go with it: the strings for the entries of comRepeat, and the columns for the task list.
 * Places and column widths are in twips, so they have to be converted with the window's DPI before
 * use.
 */
#pragma once
// The "Schedule" window as data: the run and its result file as in the
// "Command line" window, the task's name, trigger and account, and the list
// of Ferrowind's tasks with what can be done to one.
#include <array>

#include "localize/FerrowindResCONST.h"
#include "ui/layout/ControlTable.h"
#include "ui/layout/Twips.h"

namespace fw::schedwin {

// The rows of kControls follow this order, so a new control needs its enumerator and its row at
// the same position.
enum Id : int {
    lblRun,
    comRun,
    lblOut,
    txtOut,
    lblCommand,
    txtCommand,
    lblName,
    txtName,
    lblRepeat,
    comRepeat,
    lblDate,
    txtDate,
    lblTime,
    txtTime,
    lblAccount,
    txtAccount,
    lblPassword,
    txtPassword,
    cmdCreate,
    lblTasks,
    gridTasks,
    cmdRunNow,
    cmdEnable,
    cmdDisable,
    cmdDelete,
    cmdClose,
    // Not a control: counts those above it, 26 here, and must stay last for kControls to have the
    // right length.
    kControlCount
};

using namespace layout::table;
using ControlSpec = layout::ControlRow<Id>;

// The widest controls run from 120 to 9960 (120 + 9840), which leaves equal margins of 120.
inline constexpr int kClientWidth = 10080;
// The bottom buttons end at 6855 (6480 + 375), so 165 remain below them; moving that row down
// means raising this too.
inline constexpr int kClientHeight = 7020;

// The entries of comRepeat, in order.
inline constexpr int kRepeatEntries[] = {IDS_TASK_ONCE, IDS_TASK_DAILY, IDS_TASK_WEEKLY};

// The task list's columns: header string and width in twips.
struct TaskColumn {
    int headerId;
    // At 96 DPI 2100 twips make 140 pixels, at 144 DPI 210.
    int widthTwips;
};
inline constexpr TaskColumn kTaskColumns[] = {
    {IDS_COL_TASK, 2100}, {IDS_COL_TRIGGER, 2700}, {IDS_COL_NEXT_RUN, 1650}, {IDS_COL_LAST_RUN, 1650},
    {IDS_COL_LAST_RESULT, 3000},
};

// An input's own caption is kNoCaption; its last field repeats the string of the label before it,
// so a label given another string needs the same change in the row that follows. Labels sit 45
// twips lower than their boxes (165 against 120), 3 pixels at 96 DPI. The right-aligned ones end
// 60 twips before their box: lblDate at 4440 + 2640 = 7080, txtDate from 7140.
inline constexpr std::array<ControlSpec, kControlCount> kControls = {{
    {lblRun, "lblRun", Kind::Label, kNoParent, IDS_CMDLINE_RUN, {120, 165, 1740, 195}, kLabelsNext, 10},
    {comRun, "comRun", Kind::DropDown, kNoParent, kNoCaption, {1920, 120, 4200, 315}, kNone, 20, IDS_CMDLINE_RUN},
    {lblOut, "lblOut", Kind::Label, kNoParent, IDS_CMDLINE_OUT, {120, 585, 1740, 195}, kLabelsNext, 30},
    {txtOut, "txtOut", Kind::TextBox, kNoParent, kNoCaption, {1920, 540, 8040, 285}, kNone, 40, IDS_CMDLINE_OUT},
    {lblCommand, "lblCommand", Kind::Label, kNoParent, IDS_TASK_COMMAND, {120, 945, 1740, 195}, kNone, 50},
    {txtCommand, "txtCommand", Kind::TextBox, kNoParent, kNoCaption, {1920, 900, 8040, 285}, kReadOnly, 60,
     IDS_TASK_COMMAND},
    {lblName, "lblName", Kind::Label, kNoParent, IDS_TASK_NAME, {120, 1365, 1740, 195}, kLabelsNext, 70},
    {txtName, "txtName", Kind::TextBox, kNoParent, kNoCaption, {1920, 1320, 4200, 285}, kNone, 80, IDS_TASK_NAME},
    {lblRepeat, "lblRepeat", Kind::Label, kNoParent, IDS_TASK_REPEAT, {120, 1785, 1740, 195}, kLabelsNext, 90},
    {comRepeat, "comRepeat", Kind::DropDown, kNoParent, kNoCaption, {1920, 1740, 2400, 315}, kNone, 100,
     IDS_TASK_REPEAT},
    {lblDate, "lblDate", Kind::Label, kNoParent, IDS_TASK_DATE, {4440, 1785, 2640, 195}, kLabelsNext | kRightAlign,
     110},
    {txtDate, "txtDate", Kind::TextBox, kNoParent, kNoCaption, {7140, 1740, 1320, 285}, kNone, 120, IDS_TASK_DATE},
    {lblTime, "lblTime", Kind::Label, kNoParent, IDS_TASK_TIME, {4440, 2205, 2640, 195}, kLabelsNext | kRightAlign,
     130},
    {txtTime, "txtTime", Kind::TextBox, kNoParent, kNoCaption, {7140, 2160, 1320, 285}, kNone, 140, IDS_TASK_TIME},
    {lblAccount, "lblAccount", Kind::Label, kNoParent, IDS_TASK_ACCOUNT, {120, 2625, 3600, 195}, kLabelsNext, 150},
    {txtAccount, "txtAccount", Kind::TextBox, kNoParent, kNoCaption, {3780, 2580, 2340, 285}, kNone, 160,
     IDS_TASK_ACCOUNT},
    {lblPassword, "lblPassword", Kind::Label, kNoParent, IDS_TASK_PASSWORD, {6240, 2625, 1500, 195},
     kLabelsNext | kRightAlign, 170},
    {txtPassword, "txtPassword", Kind::TextBox, kNoParent, kNoCaption, {7800, 2580, 2160, 285}, kNone, 180,
     IDS_TASK_PASSWORD},
    {cmdCreate, "cmdCreate", Kind::Button, kNoParent, IDS_TASK_CREATE, {120, 3000, 2640, 375}, kNone, 190},
    {lblTasks, "lblTasks", Kind::Label, kNoParent, IDS_TASK_LIST, {120, 3585, 9840, 195}, kNone, 200},
    {gridTasks, "gridTasks", Kind::Grid, kNoParent, kNoCaption, {120, 3810, 9840, 2520}, kNone, 210, IDS_TASK_LIST},
    {cmdRunNow, "cmdRunNow", Kind::Button, kNoParent, IDS_TASK_RUN_NOW, {120, 6480, 1800, 375}, kNone, 220},
    {cmdEnable, "cmdEnable", Kind::Button, kNoParent, IDS_TASK_ENABLE, {1980, 6480, 1680, 375}, kNone, 230},
    {cmdDisable, "cmdDisable", Kind::Button, kNoParent, IDS_TASK_DISABLE, {3720, 6480, 1680, 375}, kNone, 240},
    {cmdDelete, "cmdDelete", Kind::Button, kNoParent, IDS_TASK_DELETE, {5460, 6480, 1680, 375}, kNone, 250},
    {cmdClose, "cmdClose", Kind::Button, kNoParent, IDS_CLOSE, {8700, 6480, 1260, 375}, kDefaultButton, 260},
}};

}  // namespace fw::schedwin
