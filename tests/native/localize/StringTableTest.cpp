/*
 * Checks how a text id becomes the text on screen: a loaded language library is asked first, the
 * built-in English table fills what it lacks, and an id found in neither gives empty text and one
 * message box. The fixture sets a string table over fake resources and fake message boxes, and
 * tests steer it through the library handle in the language state, which is read anew at each
 * lookup. One list fixes the English wording and another the ids, so a new string has to be
 * entered in both.
 */
#include "localize/StringTable.h"

#include <gtest/gtest.h>

#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakeResourceStrings.h"
#include "localize/EnglishStrings.h"
#include "localize/FerrowindResCONST.h"
#include "localize/LanguageState.h"

namespace fw {
namespace {

// The English texts as the program must show them, blanks included; a
// caption's '&' marks its access key. Ids 15, 17, 36, 45 and 46 (the maker's
// lines in the About window) are only required to be present.
const std::pair<int32_t, const char16_t*> kExpectedEnglish[] = {
    {IDS_LOGOUT_ERRORS, u" error(s) encountered in logout process."},
    {IDS_RESYNC_ERRORS, u" error(s) encountered in resync process."},
    {IDS_UNKNOWN_LOAD_ERROR, u"' generated an unknown error while loading.  Skipping user..."},
    {IDS_SKIPPING_USER, u"'.  Skipping user..."},
    {IDS_ABOUT, u"&About"},
    {IDS_ADD_TO_GRID, u"Add Subscribers To &Grid"},
    {IDS_ALIAS, u"Alias"},
    {IDS_ALL_SUBSCRIBERS, u"&All Subscribers"},
    {IDS_BY_SWITCH, u"All Subscribers Associated with this S&witch:"},
    {IDS_BY_COS, u"All Subscribers in this Class of Se&rvice:"},
    {IDS_BY_DISTRIBUTION_LIST, u"All Subscribers i&n this Public Distribution List:"},
    {IDS_BY_CSV_FILE, u"All Subscribers with Aliases in this CSV &File:"},
    {IDS_BROWSE, u"&Browse..."},
    {IDS_PROGRAM_TITLE, u"Ferrowind"},
    {IDS_CHANGE_LANGUAGE, u"&Change Language"},
    {IDS_MAKER_NAME, nullptr},
    {IDS_CLEAR_GRID, u"&Clear Grid"},
    {IDS_COPYRIGHT, nullptr},
    {IDS_ERROR_IN_FORMLOAD, u"Error in FormLoad routine:"},
    {IDS_VERSION_TOO_OLD,
     u"Error!  This version of Ferrowind only works on versions of Mervane 3.0 or later.  Exiting "
     u"application."},
    {IDS_USER_WITH_ALIAS, u"Error!  User with alias='"},
    {IDS_CSV_INVALID,
     u"Error! CSV file is not a valid format.  See the help for details on format requirements."},
    {IDS_CSV_OPEN_FAILED, u"Error! Could not open CSV input file."},
    {IDS_NO_DISTRIBUTION_LIST, u"Error! No public distribution list found!"},
    {IDS_CANNOT_LOG_ON,
     u"Error: Cannot Log On to PELM.  Mervane must be running, please start Mervane and try "
     u"again."},
    {IDS_ERROR_EQUALS, u"Error="},
    {IDS_EXIT, u"E&xit"},
    {IDS_FORCE_MWI_OFF, u"Force &MWI off when logging subscribers out."},
    {IDS_HELP, u"&Help"},
    {IDS_RANGE_ORDER, u"Invalid extension range. First extension must be lower than the second."},
    {IDS_RANGE_NOT_NUMERIC, u"Invalid input for extension range.  Please input numbers only."},
    {IDS_LOG_OUT, u"Log &Out Subscribers"},
    {IDS_NO_USERS_SELECTED, u"No users selected!  Please select some subscribers and try again."},
    {IDS_OK, u"OK"},
    {IDS_PROGRESS, u"Progress"},
    {IDS_RESYNC, u"Res&ynch Subscribers"},
    {IDS_MAKER_CITY, nullptr},
    {IDS_SELECT_ALL, u"&Select All"},
    {IDS_SELECT_CSV_FILE, u"Select CSV file for subscriber selection"},
    {IDS_SELECT_LANGUAGE, u"Select Language"},
    {IDS_SELECT_SUBSCRIBERS, u"Select Subscribers"},
    {IDS_LOGGED_BACK_IN, u"Selected users logged back in. "},
    {IDS_LOGGED_OUT, u"Selected users logged out. "},
    {IDS_EXTENSION_FROM, u"Subscribers with &Extension Numbers From:"},
    {IDS_EXTENSION_TO, u"&To:"},
    {IDS_MAKER_COUNTRY, nullptr},
    {IDS_TRADEMARKS, nullptr},
    {IDS_MERVANE_MUST_BE_RUNNING, u"Mervane must be running.  Please start Mervane and try again."},
    {IDS_USERS_IN_GRID, u"&Users in Grid"},
    {IDS_VERSION, u"Version:"},
    {IDS_VIEW_LOG_NOW, u"View output log now?"},
    {IDS_ALIAS_AMBIGUOUS, u"Warning! More than one user matches the alias '"},
    {IDS_REFINE_HINT,
     u"You can refine the list of subscribers you will have to choose from on the next panel by "
     u"selecting one of these options."},
    {IDS_CSV_ALIAS_HEADER, u"alias"},
    {IDS_DESELECT_ALL, u"&deSelect All"},
    {IDS_NO_COS, u"error!  No Class of Service found!"},
    {IDS_NO_LANGUAGES, u"no languages loaded"},
    {IDS_COL_DISPLAY_NAME, u"Display Name"},
    {IDS_COL_FIRST_NAME, u"First Name"},
    {IDS_COL_LAST_NAME, u"Last Name"},
    {IDS_COL_EXTENSION, u"Extension"},
    {IDS_COL_HOME_SERVER, u"Home Server"},
    {IDS_COL_COS, u"COS"},
    {IDS_EXCHANGE_ONLY,
     u"This tool only works with Exchange 5.5 as the Mervane message store back end.  Exiting"},
    {IDS_CHECK_FOR_UPDATE, u"&Check for updated version"},
    {IDS_LINES_NOT_LOGGED, u"  Lines that could not be written to the log: "},
    {IDS_LOG_NOT_OPENED, u"The run log could not be opened, so the run was not started."},
    {IDS_COL_RESULT, u"Result"},
    {IDS_SELECT_FAILED, u"Select Fa&iled"},
    {IDS_RESULT_DONE, u"Done"},
    {IDS_RESULT_DONE_LAMP_OFF, u"Done, lamp off"},
    {IDS_RESULT_NOT_FOUND, u"Not found"},
    {IDS_RESULT_NOT_SUBSCRIBER, u"Not a subscriber"},
    {IDS_RESULT_FAILED, u"Failed: "},
    {IDS_STOP, u"Sto&p"},
    {IDS_STOP_BEFORE_EXIT, u"A run is in progress. Stop it after the current subscriber and exit when it has ended?"},
    {IDS_SAVE_LIST, u"Sa&ve list..."},
    {IDS_SAVE_LIST_TITLE, u"Save the grid as a CSV file"},
    {IDS_SAVE_LIST_FAILED, u"The list could not be saved: "},
    {IDS_CSV_STATUS, u"CSV file: %1 lines read, %2 rows added; not found: %3, ambiguous: %4, refused: %5, already in the grid: %6."},
    {IDS_CSV_DETAILS, u"Detai&ls..."},
    {IDS_CSV_HEADER_REFUSED, u"CSV file: the header line has no field that reads 'alias'; nothing was read."},
    {IDS_CSV_BOM_HINT, u" The file is saved as UTF-16 big-endian, which is not read: save it again as UTF-8 or UTF-16 LE."},
    {IDS_CSV_LINE, u"Line %1: '%2' %3"},
    {IDS_CSV_NOT_FOUND, u"not found"},
    {IDS_CSV_AMBIGUOUS, u"matches more than one subscriber"},
    {IDS_CSV_NOT_LOADED, u"could not be loaded"},
    {IDS_CSV_OTHER_SERVER, u"refused: homed on another server"},
    {IDS_CSV_NO_CALL_HANDLER, u"refused: no call handler"},
    {IDS_CSV_WRONG_KIND, u"refused: not a kind of subscriber the grid takes"},
    {IDS_CSV_ALREADY_IN_GRID, u"already in the grid"},
    {IDS_CSV_QUOTED, u" (quote characters are read as part of the alias)"},
    {IDS_CSV_MORE_LINES, u"... and %1 more lines."},
    {IDS_CSV_NOTHING_TO_LIST, u"Every alias of the file was added."},
    {IDS_HELP_NO_VIEWER,
     u"The help page cannot be shown in this window: this system has no web page viewer that the program can use "
     u"here. You can read the same page in your web browser."},
    {IDS_FILTER_CUE, u"Find alias, name or extension"},
    {IDS_FIND, u"Find:"},
    {IDS_SHOW, u"Show:"},
    {IDS_SHOW_ALL_ROWS, u"All rows"},
    {IDS_SHOW_TICKED_ROWS, u"Ticked rows"},
    {IDS_SHOW_FAILED_ROWS, u"Failed rows"},
    {IDS_COUNT_TICKED, u"%1 ticked"},
    {IDS_COUNT_TICKED_SHOWN, u"%1 ticked \u00b7 %2 shown of %3"},
    {IDS_DIGIT_GROUP_SEPARATOR, u","},
    {IDS_ASK_LOG_OUT, u"Log out %1 ticked subscribers?"},
    {IDS_ASK_LOG_OUT_LAMPS, u"Log out %1 ticked subscribers and force their message-waiting lamps off?"},
    {IDS_ASK_RESYNC, u"Resynch %1 ticked subscribers?"},
    {IDS_ASK_LOG_OUT_ONE, u"Log out 1 ticked subscriber?"},
    {IDS_ASK_LOG_OUT_LAMPS_ONE, u"Log out 1 ticked subscriber and force its message-waiting lamp off?"},
    {IDS_ASK_RESYNC_ONE, u"Resynch 1 ticked subscriber?"},
    {IDS_ASK_NOT_SHOWN, u" %1 of them are not shown in the grid now."},
    {IDS_ASK_NOT_SHOWN_ONE, u" 1 of them is not shown in the grid now."},
    {IDS_HELP_OPEN_IN_BROWSER, u"&Open in Web Browser"},
    {IDS_WALK_BROKE,
     u"The subscribers of '%1' were read only in part: %2 had been offered to the grid "
     u"when the directory failed with error %3 (%4). The selection is incomplete."},
    {IDS_CSV_NO_ALIAS_FIELD, u"Line %1: no alias field"},
    {IDS_CSV_NO_ALIAS_FIELD_COUNT, u" Lines with no alias field: %1."},
    {IDS_CSV_OPEN_QUOTE, u"Line %1: a quote opened on this line is never closed; the line was not read"},
    {IDS_CSV_OPEN_QUOTE_STATUS, u" Line %1 opens a quote that is never closed."},
    {IDS_CSV_FORMAT, u" Read as %1, fields separated by %2."},
    {IDS_CSV_TABS, u"tabs"},
    {IDS_CSV_UNDECODABLE, u"cannot be read in the file's encoding, so it was not looked up"},
    {IDS_CSV_UNDECODABLE_COUNT, u" Lines not readable in the file's encoding: %1."},
    {IDS_STATUS_ADDING, u"Adding: %1 of %2 subscribers walked, %3 rows added"},
    {IDS_STATUS_ADDING_WALKED, u"Adding: %1 subscribers walked, %2 rows added"},
    {IDS_STATUS_LOGGING_OUT, u"Logging out: %1 of %2"},
    {IDS_STATUS_RESYNCING, u"Resyncing: %1 of %2"},
    {IDS_STATUS_RATE, u"%1 a second"},
    {IDS_STATUS_TIME_LEFT, u"%1 left"},
    {IDS_STATUS_FAILURES, u"%1 failed so far"},
    {IDS_STATUS_ADD_DONE, u"Added %1 rows in %3 (%2 subscribers walked)."},
    {IDS_STATUS_ADD_STOPPED, u"Add stopped after %3: the %1 rows added so far are kept (%2 subscribers walked)."},
    {IDS_STATUS_RUN_DONE, u"Run finished in %4: %1 done, %2 failed, %3 not found."},
    {IDS_STATUS_RUN_STOPPED, u"Run stopped after %4: %1 done, %2 failed, %3 not found, %5 not reached."},
    {IDS_DURATION_SECONDS, u"%1 s"},
    {IDS_DURATION_MINUTES, u"%1 min %2 s"},
    {IDS_DURATION_HOURS, u"%1 h %2 min"},
    {IDS_STATUS_STOPPING, u"Stopping after the current subscriber..."},
    {IDS_STATUS_IN_FLIGHT, u"%1 subscribers in flight"},
    {IDS_RESULT_WHATIF_LOGOUT, u"Would be logged out"},
    {IDS_RESULT_WHATIF_RESYNC, u"Would be resynced"},
    {IDS_NAME_EXTENSION_FROM, u"Extension from"},
    {IDS_NAME_EXTENSION_TO, u"Extension to"},
    {IDS_NAME_DISTRIBUTION_LIST, u"Distribution list"},
    {IDS_NAME_CLASS_OF_SERVICE, u"Class of service"},
    {IDS_NAME_SWITCH, u"Switch"},
    {IDS_NAME_CSV_PATH, u"CSV file path"},
    {IDS_NAME_SUBSCRIBERS, u"Subscribers"},
    {IDS_FILTER_CSV_FILES, u"CSV Files"},
    {IDS_FILTER_ALL_FILES, u"All Files"},
    {IDS_RECORD_NOT_WRITTEN, u"The run's record could not be written (the log holds the run): "},
    {IDS_MENU_TASKS, u"Tas&ks"},
    {IDS_COMMAND_LINE, u"&Command line..."},
    {IDS_SCHEDULE, u"&Schedule..."},
    {IDS_RESET_LAYOUT, u"&Reset window layout"},
    {IDS_CMDLINE_TITLE, u"Command line"},
    {IDS_CMDLINE_RUN, u"&Run:"},
    {IDS_CMDLINE_RUN_LOGOUT, u"Log out"},
    {IDS_CMDLINE_RUN_LOGOUT_LAMPS, u"Log out and force MWI off"},
    {IDS_CMDLINE_RUN_RESYNC, u"Resynch"},
    {IDS_CMDLINE_OUT, u"Result &file:"},
    {IDS_CMDLINE_CMD, u"cmd.exe:"},
    {IDS_CMDLINE_POWERSHELL, u"Windows PowerShell:"},
    {IDS_CMDLINE_COPY_CMD, u"Copy for c&md.exe"},
    {IDS_CMDLINE_COPY_POWERSHELL, u"Copy for Po&werShell"},
    {IDS_CMDLINE_SAVE_TICKED, u"&Save ticked rows as CSV..."},
    {IDS_CLOSE, u"Close"},
    {IDS_CMDLINE_TICKS_DIFFER, u"The ticked rows (%1 of %2) are not what this source selects: save them as a CSV file to run on them alone."},
    {IDS_CMDLINE_USES_CSV, u"The lines run on the ticked rows saved in %1."},
    {IDS_CMDLINE_NOTHING_CHOSEN, u"Choose an entry of this source, or type its value, first."},
    {IDS_CMDLINE_NAME_NOT_UNIQUE, u"FerrowindCmd cannot tell this entry from another by its name: save the ticked rows as a CSV file instead."},
    {IDS_CMDLINE_RANGE_NOT_WRITTEN, u"Type both ends of the extension range; the first one cannot hold a dash."},
    {IDS_CMDLINE_LINE_BREAK, u"A value holds a line break, which no command line can carry."},
    {IDS_CMDLINE_COPY_FAILED, u"The clipboard could not be opened; try again."},
    {IDS_SCHEDULE_TITLE, u"Schedule"},
    {IDS_TASK_NAME, u"Task &name:"},
    {IDS_TASK_REPEAT, u"R&epeat:"},
    {IDS_TASK_ONCE, u"Once"},
    {IDS_TASK_DAILY, u"Daily"},
    {IDS_TASK_WEEKLY, u"Weekly"},
    {IDS_TASK_DATE, u"&Date (YYYY-MM-DD):"},
    {IDS_TASK_TIME, u"T&ime (HH:MM):"},
    {IDS_TASK_ACCOUNT, u"Run &as (empty: SYSTEM):"},
    {IDS_TASK_PASSWORD, u"&Password:"},
    {IDS_TASK_CREATE, u"&Create task"},
    {IDS_TASK_LIST, u"Ferrowind's tasks:"},
    {IDS_TASK_RUN_NOW, u"Run n&ow"},
    {IDS_TASK_ENABLE, u"Ena&ble"},
    {IDS_TASK_DISABLE, u"Di&sable"},
    {IDS_TASK_DELETE, u"De&lete"},
    {IDS_COL_TASK, u"Task"},
    {IDS_COL_TRIGGER, u"Trigger"},
    {IDS_COL_NEXT_RUN, u"Next run"},
    {IDS_COL_LAST_RUN, u"Last run"},
    {IDS_COL_LAST_RESULT, u"Last result"},
    {IDS_TASK_TRIGGER_ONCE, u"Once, %1 at %2"},
    {IDS_TASK_TRIGGER_DAILY, u"Daily at %2 from %1"},
    {IDS_TASK_TRIGGER_WEEKLY, u"Weekly at %2 from %1"},
    {IDS_TASK_RESULT_NOT_RUN, u"Has not run yet"},
    {IDS_TASK_RESULT_RUNNING, u"Running"},
    {IDS_TASK_RESULT_DONE, u"0: every selected subscriber done"},
    {IDS_TASK_RESULT_NOT_ALL_DONE, u"1: at least one subscriber or CSV line not done"},
    {IDS_TASK_RESULT_REFUSED, u"2: refused before any subscriber"},
    {IDS_TASK_RESULT_STOPPED, u"3: stopped"},
    {IDS_TASK_RESULT_OTHER, u"Code %1"},
    {IDS_TASK_REFUSED_NAME, u"Give the task a name; it cannot hold a backslash, / : * ? < > | or a double quote."},
    {IDS_TASK_REFUSED_DATE, u"Type the date as YYYY-MM-DD, a day of the calendar."},
    {IDS_TASK_REFUSED_TIME, u"Type the time as HH:MM, from 00:00 to 23:59."},
    {IDS_TASK_FAILED, u"Task Scheduler refused: "},
    {IDS_TASK_DISABLED, u"(disabled) "},
    {IDS_TASK_DELETE_ASK, u"Delete the task %1?"},
    {IDS_TASK_COMMAND, u"Command:"},
    {IDS_PAST_RUNS, u"&Past runs..."},
    {IDS_PAST_RUNS_TITLE, u"Past runs"},
    {IDS_PAST_LIST, u"Runs, newest first:"},
    {IDS_PAST_OPEN_RECORD, u"&Open record"},
    {IDS_PAST_SHOW_IN_LOG, u"Show in &log"},
    {IDS_PAST_LOAD, u"Load into &grid"},
    {IDS_PAST_NOT_DONE_ONLY, u"Only rows &not done"},
    {IDS_PAST_COL_START, u"Start"},
    {IDS_PAST_COL_ACTION, u"Action"},
    {IDS_PAST_COL_SOURCE, u"Source"},
    {IDS_PAST_COL_USER, u"By"},
    {IDS_PAST_COL_MACHINE, u"From"},
    {IDS_PAST_COL_DONE, u"Done"},
    {IDS_PAST_COL_FAILED, u"Failed"},
    {IDS_PAST_COL_NOT_FOUND, u"Not found"},
    {IDS_PAST_COL_NOT_REACHED, u"Not reached"},
    {IDS_PAST_COL_ENDED, u"Ended"},
    {IDS_PAST_ACTION_LOGOUT, u"Logout"},
    {IDS_PAST_ACTION_RESYNC, u"Resync"},
    {IDS_PAST_STATE_RUNNING, u"Running"},
    {IDS_PAST_STATE_FINISHED, u"Finished"},
    {IDS_PAST_STATE_STOPPED, u"Stopped"},
    {IDS_PAST_STATE_REFUSED, u"Refused"},
    {IDS_PAST_STATE_INTERRUPTED, u"Interrupted"},
    {IDS_PAST_LIST_FAILED, u"The run records cannot be read: "},
    {IDS_PAST_READ_FAILED, u"The record of run %1 cannot be read: "},
    {IDS_PAST_STILL_RUNNING, u"Run %1 is still running; its record is not complete yet."},
    {IDS_PAST_NOT_IN_LOG, u"The run log no longer holds the section of run %1."},
    {IDS_PAST_OPEN_FAILED, u"No program could open the record %1."},
    {IDS_PAST_REPLACE_ROWS, u"The %1 rows in the grid are replaced by the rows of run %2. Go on?"},
    {IDS_PAST_NOTHING_TO_LOAD, u"Run %1 has no rows to load."},
    {IDS_PAST_LOG_FAILED, u"The run's section of the log could not be copied: "},
    {IDS_PAST_COUNTS, u"%1 of %2 runs shown"},
    {IDS_PAST_UNREADABLE, u"; %1 record(s) could not be read"},
    {IDS_PAST_FILTER_CUE, u"Find user, source, machine..."},
};

// The table is tied to the handle field of language, not to a copy of its value: assigning
// language.languageLibrary in a test changes where the next Load looks. The table's three sources
// therefore have to be declared before it, as members are built in order of declaration and
// destroyed in reverse. A test that leaves the handle at its starting value runs without a library
// and reads English.
class StringTableTest : public ::testing::Test {
  protected:
    Text Load(int32_t id) { return table.Load(id); }

    // Maps a library handle to its texts by id. A test fills in the texts of a handle and also
    // sets that handle in language; neither step alone changes what Load returns.
    FakeResourceStrings resources;
    // Collects the message boxes in shown instead of displaying them. The list grows over a whole
    // test, so a test that counts boxes for one lookup has to clear it first.
    FakeMessageBoxes boxes;
    LanguageState language;
    StringTable table{resources, boxes, language.languageLibrary};
};

// The ids are compared as ordered lists, so a missing, extra, repeated or misplaced entry fails
// alike. The ranges add up to 246 ids: 63 from 0 to 62, 42 from 101 to 142, and 141 from 150 up.
// The gaps between them matter as well, since an id in a gap has to count as unknown.
TEST(EnglishStringsTest, TableHoldsExactlyTheProgramsIds) {
    std::vector<uint32_t> ids;
    for (const auto& e : EnglishStrings()) ids.push_back(e.id);
    std::vector<uint32_t> expected;
    for (uint32_t id = 0; id <= 62; ++id) expected.push_back(id);
    expected.push_back(101);
    expected.push_back(102);
    expected.push_back(103);
    expected.push_back(104);
    for (uint32_t id = 105; id <= 142; ++id) expected.push_back(id);
    for (uint32_t id = 150; id <= 166; ++id) expected.push_back(id);  // the grid's filter, counts and question
    for (uint32_t id = 180; id <= 195; ++id) expected.push_back(id);  // the status area
    expected.push_back(210);
    expected.push_back(211);
    for (uint32_t id = 230; id <= 236; ++id) expected.push_back(id);
    expected.push_back(240);  // the save dialog's file types
    expected.push_back(241);
    expected.push_back(260);  // the run records
    for (uint32_t id = 400; id <= 460; ++id) expected.push_back(id);  // the Tasks menu's windows
    for (uint32_t id = 470; id <= 504; ++id) expected.push_back(id);  // the Past runs window
    EXPECT_EQ(ids, expected);
    // These lie at the edges of the first ranges: 63 follows 62, 100 precedes 101 and 143 follows
    // 142. A lookup that used the id as a position in the table would wrongly answer 63 with the
    // entry of id 101.
    EXPECT_FALSE(FindEnglishString(63));
    EXPECT_FALSE(FindEnglishString(100));
    EXPECT_FALSE(FindEnglishString(143));
    // The data file is UTF-8 and reaches the table as UTF-16.
    EXPECT_NE(FindEnglishString(IDS_COPYRIGHT)->find(u'\u00A9'), TextView::npos);
}

TEST_F(StringTableTest, WithoutALanguageLibraryEveryIdGivesItsEnglishTextExactly) {
    // The comparison below is exact, so a blank lost from the end of "Failed: " or from the start
    // of " error(s) encountered in logout process." makes the test fail, as does a moved '&'.
    for (const auto& [id, text] : kExpectedEnglish) {
        SCOPED_TRACE(id);
        const Text got = Load(id);
        if (text) {
            EXPECT_EQ(got, text);
        } else {
            // The null rows give no wording, so the check is weaker: the text must hold more than
            // blanks, which a plain test for emptiness would let through, and it must be what the
            // table itself holds.
            EXPECT_FALSE(TrimBlanks(got).empty());
            EXPECT_EQ(got, *FindEnglishString(static_cast<uint32_t>(id)));
        }
    }
    // The loop visits the expected list and not the table, so by itself it would miss a table
    // entry without a row in the list. The equal counts close that gap as long as no id is listed
    // twice.
    EXPECT_EQ(std::size(kExpectedEnglish), EnglishStrings().size());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(StringTableTest, LanguageLibraryTextsWinAndEnglishFillsItsGaps) {
    // The library answers in three ways here: a plain text, a text with a leading blank, and an
    // empty one. The empty text and an id left out altogether both lead to English, id by id, so a
    // library may be translated in part without a message being shown.
    resources.libraries[0x5000] = {
        {IDS_ABOUT, u"Info"},
        {IDS_LOGOUT_ERRORS, u" Fehler beim Abmelden."},
        {IDS_ADD_TO_GRID, u""},  // empty: not supplied
    };
    language.languageLibrary = 0x5000;
    EXPECT_EQ(Load(IDS_ABOUT), u"Info");
    EXPECT_EQ(Load(IDS_LOGOUT_ERRORS), u" Fehler beim Abmelden.");  // never trimmed
    EXPECT_EQ(Load(IDS_ADD_TO_GRID), u"Add Subscribers To &Grid");
    EXPECT_EQ(Load(IDS_EXIT), u"E&xit");  // absent from the library
    EXPECT_TRUE(boxes.shown.empty());
}

// The limit is a buffer of 1,200 units less one for the terminator. A text of 1,199 comes back
// whole, one of 1,200 loses its last unit, and of 5,000 the first 1,199 remain. A text that is too
// long is cut; the English one does not take its place.
TEST_F(StringTableTest, LibraryTextsAreReadUpTo1199Characters) {
    const struct {
        size_t stored;
        size_t read;
    } cases[] = {{1, 1}, {1198, 1198}, {1199, 1199}, {1200, 1199}, {5000, 1199}};
    language.languageLibrary = 0x5000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // With the first unit set to a blank, the one-unit case is a text of a single blank. It
        // must come back as it is and not count as a gap to fill from English. In the longer cases
        // the blank counts toward the limit like any other unit.
        Text stored(c.stored, u'x');
        stored[0] = u' ';
        // Each round replaces the text under the same id and handle, so the rounds also depend on
        // Load reading the library again each time.
        resources.libraries[0x5000][IDS_REFINE_HINT] = stored;
        EXPECT_EQ(Load(IDS_REFINE_HINT), stored.substr(0, c.read));
    }
}

// A run keeps one loaded text per grid row (its result): a short library
// text must not keep the read buffer's 1,200 units with it.
TEST_F(StringTableTest, ALibraryTextHoldsNoMoreThanItsLengthNeeds) {
    resources.libraries[0x5000] = {{IDS_ABOUT, u"Info"}};
    language.languageLibrary = 0x5000;
    const Text text = Load(IDS_ABOUT);
    EXPECT_EQ(text, u"Info");
    // A string that still held the read buffer would have a capacity near 1,200 units, or 2,400
    // bytes; for 10,000 rows that makes 24 MB for texts of a few characters. The bound of 64
    // leaves room for a string's built-in small buffer and for allocation rounding, and still
    // tells the two cases apart. A change to Load that returns its buffer after shortening it
    // would fail here, as shortening a string does not give its memory back.
    EXPECT_LT(text.capacity(), 64u);
}

TEST_F(StringTableTest, AnIdOutsideTheTableShowsOneMessageAndGivesEmptyText) {
    resources.libraries[0x5000] = {{IDS_ABOUT, u"Info"}};
    // A loaded library must not change the outcome for an unknown id: it has no text for these ids
    // and neither has the English table, so both rounds expect the same single message.
    for (LibraryHandle library : {LibraryHandle{0}, LibraryHandle{0x5000}}) {
        language.languageLibrary = library;
        // 0x1000D would alias id 13 if it were cut to 16 bits.
        for (int32_t id : {63, 100, 143, -1, 0x1000D}) {
            SCOPED_TRACE(testing::Message() << "library " << library << ", id " << id);
            // Each unknown id adds a box, so without this the count would climb from 1 to 10 over
            // two libraries and five ids.
            boxes.shown.clear();
            EXPECT_EQ(Load(id), u"");
            // This has to stop the test rather than go on, because the next line takes the first
            // box and there is none when the list is empty.
            ASSERT_EQ(boxes.shown.size(), 1u);
            const auto& box = boxes.shown[0];
            // Given position 0, rfind can match at the start only, so this tests for the prefix.
            // The words after it are left open.
            EXPECT_EQ(box.text.rfind(u"error in myLoadResString: ", 0), 0u) << ToUtf8(box.text);
            // The size of the literal counts its terminator: 27 - 1 = 26 characters of prefix. A
            // longer text means that a reason follows it.
            EXPECT_GT(box.text.size(), std::size(u"error in myLoadResString: ") - 1);
            EXPECT_EQ(box.caption, u"Ferrowind");
            EXPECT_EQ(box.buttons, MsgButtons::Ok);
        }
    }
    boxes.shown.clear();
    // The handle is still 0x5000, whose library has no IDS_EXIT, so this lookup also goes through
    // the fallback to English.
    EXPECT_EQ(Load(IDS_EXIT), u"E&xit");  // the next lookup is unaffected
    EXPECT_TRUE(boxes.shown.empty());
}

// A lookup that fails is not the same as a text that is missing: the failure is reported in a box,
// and then English answers as it does for a gap. The caller gets a usable text in both cases and
// has no exception to handle.
TEST_F(StringTableTest, AFailingLibraryLookupIsReportedAndEnglishAnswers) {
    language.languageLibrary = 0x5000;
    resources.loadStringFailure = AppError(5, u"Access is denied.");
    EXPECT_EQ(Load(IDS_HELP), u"&Help");
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The message is the fixed prefix and the error's own description; its number, 5, does not
    // appear.
    EXPECT_EQ(boxes.shown[0].text, u"error in myLoadResString: Access is denied.");
}

// The same id is read five times while the handle and the libraries change, which shows that no
// text is kept from one lookup to the next. With a text kept by id, a window would go on showing
// the old language after a switch.
TEST_F(StringTableTest, ReplacingTheLibraryChangesTheNextLookup) {
    resources.libraries[0x5000] = {{IDS_HELP, u"Hilfe"}};
    resources.libraries[0x6000] = {{IDS_HELP, u"Aide"}};
    EXPECT_EQ(Load(IDS_HELP), u"&Help");
    language.languageLibrary = 0x5000;
    EXPECT_EQ(Load(IDS_HELP), u"Hilfe");
    language.languageLibrary = 0x6000;
    EXPECT_EQ(Load(IDS_HELP), u"Aide");
    // A handle whose library is gone supplies nothing.
    resources.libraries.erase(0x6000);
    // The handle is still 0x6000 and not 0, so this is the case of a library that answers nothing,
    // not of no library. English steps in as for a gap, and the last check shows that no message
    // came with it.
    EXPECT_EQ(Load(IDS_HELP), u"&Help");
    language.languageLibrary = 0;
    EXPECT_EQ(Load(IDS_HELP), u"&Help");
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace fw
