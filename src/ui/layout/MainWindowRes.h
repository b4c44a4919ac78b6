#pragma once
// Command and control ids of frmMain.

// Controls: kIdcFirst + the control's index in the layout table.
#define IDC_MAIN_FIRST 1000

#define IDM_HELP_HELP 2001
#define IDM_HELP_ABOUT 2002
#define IDM_HELP_CHECK_FOR_UPDATED_VERSION 2003

#define IDM_TASKS_COMMAND_LINE 2011
#define IDM_TASKS_SCHEDULE 2012
#define IDM_TASKS_RESET_LAYOUT 2013
