/*
 * Gives the texts of the user interface their numbers, and the number is what ties the code to a
 * translation. A caller hands an id to StringTable, as LanguageMenuItems does with
 * IDS_NO_LANGUAGES, and gets the text for the current language. If a value changes here, the row
 * in EnglishStrings.inc and the one in each language library must change with it, or callers get
 * another text or none, without a compile error. The constants stand in blocks by feature, with
 * gaps between some of them and not wholly in numeric order.
 */
#pragma once
// String-table ids. The texts are in res/EnglishStrings.inc (built-in English)
// and in each language library under the same numbers.
#include <cstdint>

namespace fw {

// Zero is an ordinary id in this list, so 0 cannot stand for "no string". FindEnglishString
// reports a missing text with nullopt, not with a special id.
inline constexpr int32_t IDS_LOGOUT_ERRORS = 0;
inline constexpr int32_t IDS_RESYNC_ERRORS = 1;
inline constexpr int32_t IDS_UNKNOWN_LOAD_ERROR = 2;
inline constexpr int32_t IDS_SKIPPING_USER = 3;
inline constexpr int32_t IDS_ABOUT = 4;
inline constexpr int32_t IDS_ADD_TO_GRID = 5;
inline constexpr int32_t IDS_ALIAS = 6;
inline constexpr int32_t IDS_ALL_SUBSCRIBERS = 7;
inline constexpr int32_t IDS_BY_SWITCH = 8;
inline constexpr int32_t IDS_BY_COS = 9;
inline constexpr int32_t IDS_BY_DISTRIBUTION_LIST = 10;
inline constexpr int32_t IDS_BY_CSV_FILE = 11;
inline constexpr int32_t IDS_BROWSE = 12;
// Languages::Report titles its message box with kProgramTitle and not with this id, so a failure
// while the languages load is shown without the string table. A new title text here does not
// change that box.
inline constexpr int32_t IDS_PROGRAM_TITLE = 13;
inline constexpr int32_t IDS_CHANGE_LANGUAGE = 14;
// The IDS_MAKER_ texts are not neighbours: 15, 36 and 45. A change of maker has to touch all three
// numbers in each language's table.
inline constexpr int32_t IDS_MAKER_NAME = 15;
inline constexpr int32_t IDS_CLEAR_GRID = 16;
inline constexpr int32_t IDS_COPYRIGHT = 17;
inline constexpr int32_t IDS_ERROR_IN_FORMLOAD = 18;
inline constexpr int32_t IDS_VERSION_TOO_OLD = 19;
inline constexpr int32_t IDS_USER_WITH_ALIAS = 20;
inline constexpr int32_t IDS_CSV_INVALID = 21;
inline constexpr int32_t IDS_CSV_OPEN_FAILED = 22;
inline constexpr int32_t IDS_NO_DISTRIBUTION_LIST = 23;
inline constexpr int32_t IDS_CANNOT_LOG_ON = 24;
inline constexpr int32_t IDS_ERROR_EQUALS = 25;
// A caption may mark an access key. For "E&xit", AccessKeyOf picks the x and WithoutAccessKey
// gives "Exit", so code that compares captions or has them spoken must remove the marker first.
inline constexpr int32_t IDS_EXIT = 26;
inline constexpr int32_t IDS_FORCE_MWI_OFF = 27;
inline constexpr int32_t IDS_HELP = 28;
inline constexpr int32_t IDS_RANGE_ORDER = 29;
inline constexpr int32_t IDS_RANGE_NOT_NUMERIC = 30;
inline constexpr int32_t IDS_LOG_OUT = 31;
inline constexpr int32_t IDS_NO_USERS_SELECTED = 32;
inline constexpr int32_t IDS_OK = 33;
inline constexpr int32_t IDS_PROGRESS = 34;
inline constexpr int32_t IDS_RESYNC = 35;
inline constexpr int32_t IDS_MAKER_CITY = 36;
inline constexpr int32_t IDS_SELECT_ALL = 37;
inline constexpr int32_t IDS_SELECT_CSV_FILE = 38;
inline constexpr int32_t IDS_SELECT_LANGUAGE = 39;
inline constexpr int32_t IDS_SELECT_SUBSCRIBERS = 40;
inline constexpr int32_t IDS_LOGGED_BACK_IN = 41;
inline constexpr int32_t IDS_LOGGED_OUT = 42;
inline constexpr int32_t IDS_EXTENSION_FROM = 43;
inline constexpr int32_t IDS_EXTENSION_TO = 44;
inline constexpr int32_t IDS_MAKER_COUNTRY = 45;
inline constexpr int32_t IDS_TRADEMARKS = 46;
inline constexpr int32_t IDS_MERVANE_MUST_BE_RUNNING = 47;
inline constexpr int32_t IDS_USERS_IN_GRID = 48;
inline constexpr int32_t IDS_VERSION = 49;
inline constexpr int32_t IDS_VIEW_LOG_NOW = 50;
inline constexpr int32_t IDS_ALIAS_AMBIGUOUS = 51;
inline constexpr int32_t IDS_REFINE_HINT = 52;
inline constexpr int32_t IDS_CSV_ALIAS_HEADER = 53;
inline constexpr int32_t IDS_DESELECT_ALL = 54;
inline constexpr int32_t IDS_NO_COS = 55;
// LanguageMenuItems shows this as its only item when the list holds at most one code. That covers
// a single library as well as none, because DiscoverLanguageCodes puts one empty code in the list
// when it finds no file.
inline constexpr int32_t IDS_NO_LANGUAGES = 56;
// The IDS_COL_ ids are not one run: 57 to 62 here, 105 for the result and 439 to 443 with the task
// texts. Adding a column index to 57 therefore works only up to index 5; 63 is not declared.
inline constexpr int32_t IDS_COL_DISPLAY_NAME = 57;
inline constexpr int32_t IDS_COL_FIRST_NAME = 58;
inline constexpr int32_t IDS_COL_LAST_NAME = 59;
inline constexpr int32_t IDS_COL_EXTENSION = 60;
inline constexpr int32_t IDS_COL_HOME_SERVER = 61;
inline constexpr int32_t IDS_COL_COS = 62;
// The values jump from 62 to 101. A gap does no harm in the English table, since its check asks
// for rising ids and not for consecutive ones.
inline constexpr int32_t IDS_EXCHANGE_ONLY = 101;
inline constexpr int32_t IDS_CHECK_FOR_UPDATE = 102;
// Beyond the original table: what a run reports about its log.
inline constexpr int32_t IDS_LINES_NOT_LOGGED = 103;
// Declaring an id does not give it a text. WellFormed tests the rows of EnglishStrings.inc against
// each other, not against these constants, so an id without a row compiles and FindEnglishString
// returns nullopt for it.
inline constexpr int32_t IDS_LOG_NOT_OPENED = 104;

// Beyond the original table: each row's result, Stop, Save list and what a
// CSV add read.
inline constexpr int32_t IDS_COL_RESULT = 105;
inline constexpr int32_t IDS_SELECT_FAILED = 106;
inline constexpr int32_t IDS_RESULT_DONE = 107;
inline constexpr int32_t IDS_RESULT_DONE_LAMP_OFF = 108;
inline constexpr int32_t IDS_RESULT_NOT_FOUND = 109;
inline constexpr int32_t IDS_RESULT_NOT_SUBSCRIBER = 110;
inline constexpr int32_t IDS_RESULT_FAILED = 111;
inline constexpr int32_t IDS_STOP = 112;
inline constexpr int32_t IDS_STOP_BEFORE_EXIT = 113;
inline constexpr int32_t IDS_SAVE_LIST = 114;
inline constexpr int32_t IDS_SAVE_LIST_TITLE = 115;
inline constexpr int32_t IDS_SAVE_LIST_FAILED = 116;
// The IDS_CSV_ ids lie in several places: 21, 22, 53, 117 to 131 and 135 to 142. A test on a
// numeric range cannot pick them out, as 132 to 134 belong to the help window and the directory
// walk.
inline constexpr int32_t IDS_CSV_STATUS = 117;
inline constexpr int32_t IDS_CSV_DETAILS = 118;
inline constexpr int32_t IDS_CSV_HEADER_REFUSED = 119;
inline constexpr int32_t IDS_CSV_BOM_HINT = 120;
inline constexpr int32_t IDS_CSV_LINE = 121;
inline constexpr int32_t IDS_CSV_NOT_FOUND = 122;
inline constexpr int32_t IDS_CSV_AMBIGUOUS = 123;
inline constexpr int32_t IDS_CSV_NOT_LOADED = 124;
inline constexpr int32_t IDS_CSV_OTHER_SERVER = 125;
inline constexpr int32_t IDS_CSV_NO_CALL_HANDLER = 126;
inline constexpr int32_t IDS_CSV_WRONG_KIND = 127;
inline constexpr int32_t IDS_CSV_ALREADY_IN_GRID = 128;
inline constexpr int32_t IDS_CSV_QUOTED = 129;
inline constexpr int32_t IDS_CSV_MORE_LINES = 130;
inline constexpr int32_t IDS_CSV_NOTHING_TO_LIST = 131;

// Beyond the original table: the help window without a web page viewer.
inline constexpr int32_t IDS_HELP_NO_VIEWER = 132;
inline constexpr int32_t IDS_HELP_OPEN_IN_BROWSER = 133;

// Beyond the original table: a directory walk that broke off, and the CSV
// forms that spreadsheets and scripts write.
inline constexpr int32_t IDS_WALK_BROKE = 134;
inline constexpr int32_t IDS_CSV_NO_ALIAS_FIELD = 135;
inline constexpr int32_t IDS_CSV_NO_ALIAS_FIELD_COUNT = 136;
inline constexpr int32_t IDS_CSV_OPEN_QUOTE = 137;
inline constexpr int32_t IDS_CSV_OPEN_QUOTE_STATUS = 138;
inline constexpr int32_t IDS_CSV_FORMAT = 139;
inline constexpr int32_t IDS_CSV_TABS = 140;
inline constexpr int32_t IDS_CSV_UNDECODABLE = 141;
inline constexpr int32_t IDS_CSV_UNDECODABLE_COUNT = 142;

// Beyond the original table: finding, showing and counting the grid's rows,
// and the question before a run.
inline constexpr int32_t IDS_FILTER_CUE = 150;
inline constexpr int32_t IDS_FIND = 151;
inline constexpr int32_t IDS_SHOW = 152;
inline constexpr int32_t IDS_SHOW_ALL_ROWS = 153;
inline constexpr int32_t IDS_SHOW_TICKED_ROWS = 154;
inline constexpr int32_t IDS_SHOW_FAILED_ROWS = 155;
inline constexpr int32_t IDS_COUNT_TICKED = 156;
inline constexpr int32_t IDS_COUNT_TICKED_SHOWN = 157;
// The English row for this id cannot be blank: WellFormed refuses an empty text and the build
// stops. A string resource could not tell an empty separator from a missing one.
inline constexpr int32_t IDS_DIGIT_GROUP_SEPARATOR = 158;
inline constexpr int32_t IDS_ASK_LOG_OUT = 159;
inline constexpr int32_t IDS_ASK_LOG_OUT_LAMPS = 160;
inline constexpr int32_t IDS_ASK_RESYNC = 161;
// The _ONE ids 162 to 164 each lie three above their partners 159 to 161, so IDS_ASK_RESYNC_ONE is
// 161 + 3. The next pair breaks that pattern, with 165 and 166 side by side. Name the id wanted
// instead of computing it with an offset.
inline constexpr int32_t IDS_ASK_LOG_OUT_ONE = 162;
inline constexpr int32_t IDS_ASK_LOG_OUT_LAMPS_ONE = 163;
inline constexpr int32_t IDS_ASK_RESYNC_ONE = 164;
inline constexpr int32_t IDS_ASK_NOT_SHOWN = 165;
inline constexpr int32_t IDS_ASK_NOT_SHOWN_ONE = 166;

// Beyond the original table: the status area of long work (the add command, the runs).
inline constexpr int32_t IDS_STATUS_ADDING = 180;
inline constexpr int32_t IDS_STATUS_ADDING_WALKED = 181;
inline constexpr int32_t IDS_STATUS_LOGGING_OUT = 182;
inline constexpr int32_t IDS_STATUS_RESYNCING = 183;
// The rate, the time left and the failures have ids of their own, so a status line can leave one
// part out without needing another sentence for each combination.
inline constexpr int32_t IDS_STATUS_RATE = 184;
inline constexpr int32_t IDS_STATUS_TIME_LEFT = 185;
inline constexpr int32_t IDS_STATUS_FAILURES = 186;
inline constexpr int32_t IDS_STATUS_ADD_DONE = 187;
inline constexpr int32_t IDS_STATUS_ADD_STOPPED = 188;
inline constexpr int32_t IDS_STATUS_RUN_DONE = 189;
inline constexpr int32_t IDS_STATUS_RUN_STOPPED = 190;
// Three ids for the three forms of DurationText. With whole seconds rounded up, 41.2 seconds reads
// as 42 s and 186.5 seconds as 3 min 07 s.
inline constexpr int32_t IDS_DURATION_SECONDS = 191;
inline constexpr int32_t IDS_DURATION_MINUTES = 192;
inline constexpr int32_t IDS_DURATION_HOURS = 193;
inline constexpr int32_t IDS_STATUS_STOPPING = 194;
inline constexpr int32_t IDS_STATUS_IN_FLIGHT = 195;  // a run with several subscribers between their calls at once

// Beyond the original table: the console program's --whatif results.
inline constexpr int32_t IDS_RESULT_WHATIF_LOGOUT = 210;
// These two share the prefix of 107 to 111 but lie far from them, so code that turns an outcome
// into a text has to name each id.
inline constexpr int32_t IDS_RESULT_WHATIF_RESYNC = 211;

// Beyond the original table: what a screen reader calls the input controls
// that no label names.
inline constexpr int32_t IDS_NAME_EXTENSION_FROM = 230;
inline constexpr int32_t IDS_NAME_EXTENSION_TO = 231;
inline constexpr int32_t IDS_NAME_DISTRIBUTION_LIST = 232;
inline constexpr int32_t IDS_NAME_CLASS_OF_SERVICE = 233;
inline constexpr int32_t IDS_NAME_SWITCH = 234;
inline constexpr int32_t IDS_NAME_CSV_PATH = 235;
inline constexpr int32_t IDS_NAME_SUBSCRIBERS = 236;

// The file types of the "Save list..." dialog.
inline constexpr int32_t IDS_FILTER_CSV_FILES = 240;
// Before taking a number from 242 to 399, look further down: 260 is already used by
// IDS_RECORD_NOT_WRITTEN. Two constants with the same value compile here; the build stops only
// when EnglishStrings.inc has two rows with that number.
inline constexpr int32_t IDS_FILTER_ALL_FILES = 241;
// Beyond the original table: the unattended command, its schedule and
// the remembered window.
inline constexpr int32_t IDS_MENU_TASKS = 400;
inline constexpr int32_t IDS_COMMAND_LINE = 401;
inline constexpr int32_t IDS_SCHEDULE = 402;
inline constexpr int32_t IDS_RESET_LAYOUT = 403;
inline constexpr int32_t IDS_CMDLINE_TITLE = 404;
inline constexpr int32_t IDS_CMDLINE_RUN = 405;
inline constexpr int32_t IDS_CMDLINE_RUN_LOGOUT = 406;
inline constexpr int32_t IDS_CMDLINE_RUN_LOGOUT_LAMPS = 407;
inline constexpr int32_t IDS_CMDLINE_RUN_RESYNC = 408;
inline constexpr int32_t IDS_CMDLINE_OUT = 409;
inline constexpr int32_t IDS_CMDLINE_CMD = 410;
inline constexpr int32_t IDS_CMDLINE_POWERSHELL = 411;
inline constexpr int32_t IDS_CMDLINE_COPY_CMD = 412;
inline constexpr int32_t IDS_CMDLINE_COPY_POWERSHELL = 413;
inline constexpr int32_t IDS_CMDLINE_SAVE_TICKED = 414;
inline constexpr int32_t IDS_CLOSE = 415;
inline constexpr int32_t IDS_CMDLINE_TICKS_DIFFER = 416;
inline constexpr int32_t IDS_CMDLINE_USES_CSV = 417;
inline constexpr int32_t IDS_CMDLINE_NOTHING_CHOSEN = 418;
inline constexpr int32_t IDS_CMDLINE_NAME_NOT_UNIQUE = 419;
inline constexpr int32_t IDS_CMDLINE_RANGE_NOT_WRITTEN = 420;
inline constexpr int32_t IDS_CMDLINE_LINE_BREAK = 421;
inline constexpr int32_t IDS_CMDLINE_COPY_FAILED = 422;

// The values run from 400 to 460 without a gap, so a new text for the command line or the schedule
// cannot get a number beside its relatives. This header leaves 461 to 469 unused before the next
// block.
inline constexpr int32_t IDS_SCHEDULE_TITLE = 423;
inline constexpr int32_t IDS_TASK_NAME = 424;
inline constexpr int32_t IDS_TASK_REPEAT = 425;
inline constexpr int32_t IDS_TASK_ONCE = 426;
inline constexpr int32_t IDS_TASK_DAILY = 427;
inline constexpr int32_t IDS_TASK_WEEKLY = 428;
inline constexpr int32_t IDS_TASK_DATE = 429;
inline constexpr int32_t IDS_TASK_TIME = 430;
inline constexpr int32_t IDS_TASK_ACCOUNT = 431;
inline constexpr int32_t IDS_TASK_PASSWORD = 432;
inline constexpr int32_t IDS_TASK_CREATE = 433;
inline constexpr int32_t IDS_TASK_LIST = 434;
inline constexpr int32_t IDS_TASK_RUN_NOW = 435;
inline constexpr int32_t IDS_TASK_ENABLE = 436;
inline constexpr int32_t IDS_TASK_DISABLE = 437;
inline constexpr int32_t IDS_TASK_DELETE = 438;
inline constexpr int32_t IDS_COL_TASK = 439;
inline constexpr int32_t IDS_COL_TRIGGER = 440;
inline constexpr int32_t IDS_COL_NEXT_RUN = 441;
inline constexpr int32_t IDS_COL_LAST_RUN = 442;
inline constexpr int32_t IDS_COL_LAST_RESULT = 443;
inline constexpr int32_t IDS_TASK_TRIGGER_ONCE = 444;
inline constexpr int32_t IDS_TASK_TRIGGER_DAILY = 445;
inline constexpr int32_t IDS_TASK_TRIGGER_WEEKLY = 446;
inline constexpr int32_t IDS_TASK_RESULT_NOT_RUN = 447;
inline constexpr int32_t IDS_TASK_RESULT_RUNNING = 448;
inline constexpr int32_t IDS_TASK_RESULT_DONE = 449;
inline constexpr int32_t IDS_TASK_RESULT_NOT_ALL_DONE = 450;
inline constexpr int32_t IDS_TASK_RESULT_REFUSED = 451;
inline constexpr int32_t IDS_TASK_RESULT_STOPPED = 452;
inline constexpr int32_t IDS_TASK_RESULT_OTHER = 453;
inline constexpr int32_t IDS_TASK_REFUSED_NAME = 454;
inline constexpr int32_t IDS_TASK_REFUSED_DATE = 455;
inline constexpr int32_t IDS_TASK_REFUSED_TIME = 456;
inline constexpr int32_t IDS_TASK_FAILED = 457;
inline constexpr int32_t IDS_TASK_DISABLED = 458;
inline constexpr int32_t IDS_TASK_DELETE_ASK = 459;
// The next constant drops back to 260. The order of declarations has no effect here, but in
// EnglishStrings.inc the row for 260 must stand after 241 and before 400, or WellFormed fails.
inline constexpr int32_t IDS_TASK_COMMAND = 460;
// Beyond the original table: the run records.
inline constexpr int32_t IDS_RECORD_NOT_WRITTEN = 260;

// Beyond the original table: the "Past runs" window.
inline constexpr int32_t IDS_PAST_RUNS = 470;
inline constexpr int32_t IDS_PAST_RUNS_TITLE = 471;
inline constexpr int32_t IDS_PAST_LIST = 472;
inline constexpr int32_t IDS_PAST_OPEN_RECORD = 473;
inline constexpr int32_t IDS_PAST_SHOW_IN_LOG = 474;
inline constexpr int32_t IDS_PAST_LOAD = 475;
inline constexpr int32_t IDS_PAST_NOT_DONE_ONLY = 476;
inline constexpr int32_t IDS_PAST_COL_START = 477;
inline constexpr int32_t IDS_PAST_COL_ACTION = 478;
inline constexpr int32_t IDS_PAST_COL_SOURCE = 479;
inline constexpr int32_t IDS_PAST_COL_USER = 480;
inline constexpr int32_t IDS_PAST_COL_MACHINE = 481;
inline constexpr int32_t IDS_PAST_COL_DONE = 482;
inline constexpr int32_t IDS_PAST_COL_FAILED = 483;
inline constexpr int32_t IDS_PAST_COL_NOT_FOUND = 484;
inline constexpr int32_t IDS_PAST_COL_NOT_REACHED = 485;
inline constexpr int32_t IDS_PAST_COL_ENDED = 486;
inline constexpr int32_t IDS_PAST_ACTION_LOGOUT = 487;
inline constexpr int32_t IDS_PAST_ACTION_RESYNC = 488;
inline constexpr int32_t IDS_PAST_STATE_RUNNING = 489;
inline constexpr int32_t IDS_PAST_STATE_FINISHED = 490;
inline constexpr int32_t IDS_PAST_STATE_STOPPED = 491;
inline constexpr int32_t IDS_PAST_STATE_REFUSED = 492;
inline constexpr int32_t IDS_PAST_STATE_INTERRUPTED = 493;
inline constexpr int32_t IDS_PAST_LIST_FAILED = 494;
inline constexpr int32_t IDS_PAST_READ_FAILED = 495;
inline constexpr int32_t IDS_PAST_STILL_RUNNING = 496;
inline constexpr int32_t IDS_PAST_NOT_IN_LOG = 497;
inline constexpr int32_t IDS_PAST_OPEN_FAILED = 498;
inline constexpr int32_t IDS_PAST_REPLACE_ROWS = 499;
inline constexpr int32_t IDS_PAST_NOTHING_TO_LOAD = 500;
inline constexpr int32_t IDS_PAST_LOG_FAILED = 501;
inline constexpr int32_t IDS_PAST_COUNTS = 502;
inline constexpr int32_t IDS_PAST_UNREADABLE = 503;
// The highest id of the header; the ids from 470 up to it have no gap, so 505 is the next number.
// The limit is 0xFFFF (65535). Windows keeps string resources in blocks of 16, which helps when
// looking into a library: 504 / 16 + 1 gives block 32, and the remainder 8 is the place in it,
// counted from 0.
inline constexpr int32_t IDS_PAST_FILTER_CUE = 504;

}  // namespace fw
