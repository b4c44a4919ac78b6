#pragma once
// The "Command line" window as data: the run to write a line for, the result
// file, the line for each shell with its Copy button, and the way out to a
// CSV file of the ticked rows when the grid holds something the source
// does not select.
#include <array>

#include "localize/FerrowindResCONST.h"
#include "ui/layout/ControlTable.h"
#include "ui/layout/Twips.h"

namespace fw::cmdlinewin {

enum Id : int {
    lblRun,
    comRun,
    lblOut,
    txtOut,
    lblCmd,
    txtCmd,
    cmdCopyCmd,
    lblPowerShell,
    txtPowerShell,
    cmdCopyPowerShell,
    lblNote,
    cmdSaveTicked,
    cmdClose,
    kControlCount
};

using namespace layout::table;
using ControlSpec = layout::ControlRow<Id>;

inline constexpr int kClientWidth = 10080;
inline constexpr int kClientHeight = 4500;

// The entries of comRun, in order.
inline constexpr int kRunEntries[] = {IDS_CMDLINE_RUN_LOGOUT, IDS_CMDLINE_RUN_LOGOUT_LAMPS, IDS_CMDLINE_RUN_RESYNC};

inline constexpr std::array<ControlSpec, kControlCount> kControls = {{
    {lblRun, "lblRun", Kind::Label, kNoParent, IDS_CMDLINE_RUN, {120, 165, 1740, 195}, kLabelsNext, 10},
    {comRun, "comRun", Kind::DropDown, kNoParent, kNoCaption, {1920, 120, 4200, 315}, kNone, 20, IDS_CMDLINE_RUN},
    {lblOut, "lblOut", Kind::Label, kNoParent, IDS_CMDLINE_OUT, {120, 585, 1740, 195}, kLabelsNext, 30},
    {txtOut, "txtOut", Kind::TextBox, kNoParent, kNoCaption, {1920, 540, 8040, 285}, kNone, 40, IDS_CMDLINE_OUT},
    {lblCmd, "lblCmd", Kind::Label, kNoParent, IDS_CMDLINE_CMD, {120, 1005, 9840, 195}, kNone, 50},
    {txtCmd, "txtCmd", Kind::TextBox, kNoParent, kNoCaption, {120, 1230, 9840, 285}, kReadOnly, 60, IDS_CMDLINE_CMD},
    {cmdCopyCmd, "cmdCopyCmd", Kind::Button, kNoParent, IDS_CMDLINE_COPY_CMD, {120, 1590, 3300, 375}, kNone, 70},
    {lblPowerShell, "lblPowerShell", Kind::Label, kNoParent, IDS_CMDLINE_POWERSHELL, {120, 2145, 9840, 195}, kNone,
     80},
    {txtPowerShell, "txtPowerShell", Kind::TextBox, kNoParent, kNoCaption, {120, 2370, 9840, 285}, kReadOnly, 90,
     IDS_CMDLINE_POWERSHELL},
    {cmdCopyPowerShell, "cmdCopyPowerShell", Kind::Button, kNoParent, IDS_CMDLINE_COPY_POWERSHELL,
     {120, 2730, 3300, 375}, kNone, 100},
    // Why there is no line, or that the ticks differ from the source; two lines.
    {lblNote, "lblNote", Kind::Label, kNoParent, kNoCaption, {120, 3285, 9840, 420}, kNone, 110},
    {cmdSaveTicked, "cmdSaveTicked", Kind::Button, kNoParent, IDS_CMDLINE_SAVE_TICKED, {120, 3900, 4800, 375},
     kNone, 120},
    {cmdClose, "cmdClose", Kind::Button, kNoParent, IDS_CLOSE, {8700, 3900, 1260, 375}, kDefaultButton, 130},
}};

}  // namespace fw::cmdlinewin
