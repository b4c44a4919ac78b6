#pragma once
// Command and control ids of frmMain.

// Controls: kIdcFirst + the control's index in the layout table.
#define IDC_MAIN_FIRST 1000

#define IDM_HELP_HELP 2001
#define IDM_HELP_ABOUT 2002
#define IDM_HELP_CHECK_FOR_UPDATED_VERSION 2003

// Commands of shortcut keys alone, with no menu item.
#define IDM_FIND 2004
#define IDM_COPY 2005
// Esc's command is the one the dialog keys make of Esc (IDCANCEL), so that
// Esc with a modifier, which only they see, does the same.
#define IDM_ESCAPE 2
#define IDM_TASKS_COMMAND_LINE 2011
#define IDM_TASKS_SCHEDULE 2012
#define IDM_TASKS_RESET_LAYOUT 2013
#define IDM_TASKS_PAST_RUNS 2014
