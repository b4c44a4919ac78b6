/*
 * Builds the fixed texts the console program prints: usage, help, version, the elevation refusal
 * and the exit-code list. The texts are put together afresh on each call and nothing is written
 * from here; the caller picks standard output or standard error. One table of exit codes feeds
 * both the help and whoever asks for the table, so a code's meaning is worded in one place. The
 * help takes in the usage text and then the table, wrapped to a column width and joined with the
 * event that goes with each row.
 */
#include "console/ConsoleText.h"

#include <cmath>

#include "console/OutputTable.h"

namespace fw::console {
namespace {

// A code may have more than one row: kExitRefused stands once for bad arguments, which leave no
// event, and once for a refusal before any subscriber, which leaves an Error. A lookup by code
// alone therefore cannot tell which event belongs to it. The last field is put straight after the
// event's number, so a detail that is not empty has to begin with its own blank, as " with the
// counts" does.
constexpr ExitCodeRow kExitCodes[] = {
    {kExitDone, u"every selected subscriber done, and every CSV data line gave a row", EventLevel::Information,
     u""},
    {kExitFailed,
     u"at least one subscriber not done (Failed, NotFound, Skipped), a problem line in the log or a line that "
     u"could not be written to it, a CSV data line that gave no row (not found, ambiguous, refused, no alias "
     u"field), or an --out file that could not be written",
     EventLevel::Warning, u" with the counts"},
    {kExitRefused, u"bad arguments: the reason and the usage go to standard error", std::nullopt, u""},
    {kExitRefused,
     u"refused before any subscriber: no elevation, a start-up check, a name that matches nothing or names two "
     u"entries, a selection that matches nobody, a walk of the directory that broke off part-way, an unreadable "
     u"CSV file, a log that cannot be opened",
     EventLevel::Error, u" with the reason"},
    {kExitStopped, u"stopped by Ctrl+C, at any point: start-up, the walk of the directory (nothing acted on) or the run",
     EventLevel::Warning, u""},
};

// The words are fixed English and do not come from the string table, like the rest of the help.
const char16_t* LevelName(EventLevel level) {
    switch (level) {
        case EventLevel::Information: return u"Information";
        case EventLevel::Warning: return u"Warning";
        case EventLevel::Error: return u"Error";
    }
    // Reached only by a value outside the enumerators. Without a default in the switch, a compiler
    // can warn when a new level has no name here.
    return u"";
}

// Words of `text` wrapped at `width` columns, each line after the first
// indented by `indent` blanks.
Text Wrapped(TextView text, size_t width, size_t indent) {
    // `out` holds the finished lines, each already followed by its break and the next line's
    // indent; `line` is the one still being filled. The indent is not counted in `width`, so with
    // width 88 and indent 5 a later line can reach column 93.
    Text out, line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(u' ', at);
        if (end == TextView::npos) end = text.size();
        const TextView word = text.substr(at, end - at);
        // The 1 is the blank that would go before the word, and a line of exactly `width` still
        // fits. With width 10, "at least one" breaks before "one", because 8 + 1 + 3 is 12. The
        // test for an empty line lets a word longer than `width` stand whole on a line of its own,
        // and keeps a blank line from being put before it.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + u"\r\n" + Text(indent, u' ');
            line.clear();
        }
        if (!line.empty()) line += u' ';
        line += word;
        // Steps over the blank. After the last word this is one past the text's end, which ends
        // the loop before substr could be given a start out of range.
        at = end + 1;
    }
    // The last line was never moved to `out`, so it is added here without a break; the caller ends
    // it. Empty text gives empty text.
    return out + line;
}

// Each row gives its code and meaning, then its event on a line below. The indent of 5 matches the
// two blanks, one digit and two blanks before the meaning, so wrapped lines stand under its first
// word; a code of two digits would need a wider indent. Rows come out in the table's order.
Text ExitCodeLines() {
    Text out;
    for (const ExitCodeRow& row : kExitCodes)
        out += u"  " + ToDecimal(row.code) + u"  " + Wrapped(row.meaning, 88, 5) + u"\r\n     Event: " +
               EventCell(row) + u"\r\n";
    return out;
}

}  // namespace

// The span points at an array with static storage, so it stays valid for as long as the program
// runs.
std::span<const ExitCodeRow> ExitCodeTable() { return kExitCodes; }

// The number is looked up in kEventKinds by level instead of being kept in the row, so the help
// follows a change of the numbers there. The result is the level's name, the number in brackets
// and the row's detail, in the form "Warning (N) with the counts". The first kind with the level
// is taken, so two kinds sharing a level would both show the first one's number.
Text EventCell(const ExitCodeRow& row) {
    if (!row.event) return u"none";
    for (const EventKind& kind : kEventKinds)
        if (kind.level == *row.event)
            return Text(LevelName(kind.level)) + u" (" + ToDecimal(static_cast<int64_t>(kind.id)) + u")" +
                   row.eventDetail;
    // A level that kEventKinds does not list reads the same as a row without an event.
    return u"none";
}

// Kept apart from the help because bad arguments are answered with the usage alone. The syntax is
// typed by hand, so an option added to the parser has to be added here as well. The text ends with
// its own CR LF, and HelpText relies on that for the blank line it puts next.
Text UsageText() {
    return u"Usage:\r\n"
           u"  FerrowindCmd list   SOURCE [--out PATH] [--utf8]\r\n"
           u"  FerrowindCmd logout SOURCE [--lamps-off] [--in-flight N] [--whatif] [--out PATH] [--utf8] [--task NAME]\r\n"
           u"  FerrowindCmd resync SOURCE [--in-flight N] [--whatif] [--out PATH] [--utf8] [--task NAME]\r\n"
           u"  FerrowindCmd runs [--last N] | runs show ID\r\n"
           u"  FerrowindCmd --help | -? | help | --version\r\n"
           u"SOURCE: --all | --range FROM-TO | --list NAME | --cos NAME | --switch N|NAME | --csv PATH\r\n"
           u"        | --from-run ID [--not-done]\r\n";
}

// Adjacent literals are joined by the compiler, so a + is needed only around the two calls; each +
// must have a Text on one side, since two literals cannot be added. The exit codes come from the
// table, but the other facts are typed in: the 1 to 64 range and default of 32 for --in-flight,
// the waits, the 90 days, the Outcome words and the file paths. A change to one of those in the
// code has to be repeated here.
Text HelpText() {
    return u"FerrowindCmd: Ferrowind's runs from the command line, for scheduled and scripted work.\r\n"
           u"\r\n" +
           UsageText() +
           u"\r\n"
           u"Commands:\r\n"
           u"  list      writes the subscribers the source selects, as the window's \"Save list...\" file\r\n"
           u"  logout    logs the subscribers out of the notifier table; --lamps-off forces their lamps off first\r\n"
           u"  resync    resyncs the subscribers\r\n"
           u"  runs      lists the run records as CSV, newest first (--last N: the newest N only)\r\n"
           u"  runs show ID  writes the record of run ID (or of the last run) as CSV\r\n"
           u"  --help    this text (also -h, -?, /? and help, and --help after a command: logout --help)\r\n"
           u"  --version the program's version\r\n"
           u"\r\n"
           u"Sources (one, chosen as in the window's add command):\r\n"
           u"  --all            every subscriber\r\n"
           u"  --range FROM-TO  the subscribers whose extension lies in the range, such as 4100-4199\r\n"
           u"  --list NAME      the members of the public distribution list with this display name\r\n"
           u"  --cos NAME       the subscribers of the class of service with this display name\r\n"
           u"  --switch N|NAME  the subscribers of the switch with this name as the window lists it,\r\n"
           u"                   or at position N of that list, counted from 0\r\n"
           u"  --csv PATH       the subscribers whose aliases a CSV file lists under its \"alias\" header\r\n"
           u"  --from-run ID    the subscribers of a run's record (ID as \"runs\" lists it, or last), found\r\n"
           u"                   again by identifier, then by alias; with --not-done only those the run did\r\n"
           u"                   not finish (Failed, NotFound, Skipped, Stopped, and for a run that was cut\r\n"
           u"                   off the rows it never reached)\r\n"
           u"A name that two entries share is refused, and the message lists them.\r\n"
           u"Only --switch and --csv keep to the subscribers homed on this server; --all, --range,\r\n"
           u"--list and --cos also select subscribers homed on other servers.\r\n"
           u"\r\n"
           u"Options:\r\n"
           u"  --whatif    logout and resync: list the subscribers that would be acted on, with the\r\n"
           u"              Outcome WhatIf; nothing is sent to the server and nothing is logged\r\n"
           u"  --out PATH  write the CSV to this file (UTF-8 with a byte-order mark) instead of standard\r\n"
           u"              output. The lines go to PATH.partial as the run goes and it replaces\r\n"
           u"              the file at PATH once whole: a run that is killed leaves PATH as it was\r\n"
           u"              and PATH.partial with every line it finished. --out=PATH is the same.\r\n"
           u"  --task NAME logout and resync: the scheduled task that starts the run, for its record\r\n"
           u"              (the window's \"Schedule...\" writes it into the task it makes)\r\n"
           u"  --utf8      write redirected output in UTF-8 instead of the ANSI code page\r\n"
           u"  --in-flight N  logout and resync: keep up to N subscribers (1 to 64) between their first\r\n"
           u"              and last call at once, each still waiting its own 0.2 s (resync) or 0.5 s\r\n"
           u"              (lamps) while the others go on; instead of the machine's setting\r\n"
           u"              HKLM\\SOFTWARE\\Ferrowind\\SubscribersInFlight (REG_DWORD, default 32).\r\n"
           u"              1 does one subscriber after the other.\r\n"
           u"\r\n"
           u"Output (standard output is data only):\r\n"
           u"  list writes the saved-list CSV: a header line naming its columns, then one line per\r\n"
           u"  subscriber. logout and resync write the header Alias,Outcome,Result, then one line per\r\n"
           u"  subscriber. Outcome is one of these words, never translated:\r\n"
           u"    Done      the subscriber was logged out or resynced\r\n"
           u"    Failed    a call failed; Result holds the error number and its description\r\n"
           u"    NotFound  the subscriber was found neither by its identifier nor by its alias\r\n"
           u"    Skipped   the object found is not a subscriber\r\n"
           u"    Stopped   Ctrl+C ended the run before this subscriber\r\n"
           u"    WhatIf    --whatif: the subscriber would be acted on\r\n"
           u"  Result is the row's text in the current language, as the window's Result column shows it.\r\n"
           u"  The summary and every message go to standard error, and so does the progress when\r\n"
           u"  standard error is a console. A logout or resync run is written to c:\\Ferrowind.log as in\r\n"
           u"  the window and leaves one event from the source \"Ferrowind\" in the Windows Application\r\n"
           u"  log; list and --whatif write neither.\r\n"
           u"  Text goes to a console as it is; redirected to a file or pipe it is written in the\r\n"
           u"  ANSI code page (in UTF-8 with --utf8), with CSV fields quoted as the saved list quotes them.\r\n"
           u"  In PowerShell, read a pipe with --utf8 after\r\n"
           u"    [Console]::OutputEncoding = [Text.Encoding]::UTF8\r\n"
           u"  or write the CSV with --out and read the file: Import-Csv D:\\Lists\\result.csv\r\n"
           u"  Every logout and resync run (not --whatif) also leaves a record in\r\n"
           u"  %ProgramData%\\Ferrowind\\Runs: the rows as CSV (Alias, ObjectID, Extension, DisplayName,\r\n"
           u"  Outcome, Error, Result, Time) written as the run goes, and a JSON header (who, where, what,\r\n"
           u"  when, the counts, how it ended). Only Administrators and SYSTEM can read them; records\r\n"
           u"  older than 90 days are removed when a run starts.\r\n"
           u"  Ctrl+C stops a run between two subscribers, as the window's Stop does; pressed during\r\n"
           u"  start-up or while the subscribers are being found, it ends before anything is acted on.\r\n"
           u"\r\n"
           u"A list then a logout do not always reach the same subscribers: list --all --out a.csv\r\n"
           u"also lists the subscribers homed on other servers and those whose alias another\r\n"
           u"subscriber shares. logout --csv a.csv refuses those lines (\"homed on another server\",\r\n"
           u"\"matches more than one subscriber\"), acts on the other subscribers and exits 1.\r\n"
           u"\r\n"
           u"Rights: run it elevated (\"Run as administrator\", or a task set to \"Run with highest\r\n"
           u"privileges\"); without those rights it says so and exits 2.\r\n"
           u"\r\n"
           u"Exit codes and Application-log events (events from logout and resync only, not --whatif):\r\n" +
           ExitCodeLines() +
           u"\r\n"
           u"Task Scheduler example (Action \"Start a program\", \"Run with highest privileges\" ticked):\r\n"
           u"  Program/script:  \"C:\\Program Files\\Ferrowind\\FerrowindCmd.exe\"\r\n"
           u"  Add arguments:   logout --csv \"D:\\Lists\\after outage.csv\" --lamps-off --out \"D:\\Lists\\result.csv\"\r\n"
           u"or from an elevated command prompt:\r\n"
           u"  schtasks /Create /TN \"Nightly resync\" /SC DAILY /ST 02:00 /RU SYSTEM /RL HIGHEST "
           u"/TR \"\\\"C:\\Program Files\\Ferrowind\\FerrowindCmd.exe\\\" resync --cos Staff\"\r\n"
           u"A task that Task Scheduler ends (End, or \"Stop the task if it runs longer than\") is killed,\r\n"
           u"not stopped: no Ctrl+C reaches it, the log ends without the run's closing lines, no event\r\n"
           u"is written and the --out file is not written. Leave the time limit long enough for the run.\r\n";
}

// CommandRun gives this to Refuse before start-up begins, so list and --whatif need the rights
// too, while help, version and the runs commands return without that check. Refuse writes the text
// as it stands and keeps it as the refusal for the event, so the closing CR LF has to be part of
// it.
Text NotElevatedText() {
    return u"FerrowindCmd needs the rights of an elevated administrator to reach the server: start it "
           u"from a prompt opened with \"Run as administrator\", or tick \"Run with highest privileges\" "
           u"in its scheduled task.\r\n";
}

// The three numbers are joined with dots and not padded: 1, 2 and 3 give "FerrowindCmd 1.2.3".
// RunCommand sends the line to standard output, where a script can read it.
Text VersionText() {
    return u"FerrowindCmd " + ToDecimal(FERROWIND_VERSION_MAJOR) + u"." + ToDecimal(FERROWIND_VERSION_MINOR) + u"." +
           ToDecimal(FERROWIND_VERSION_REVISION) + u"\r\n";
}

}  // namespace fw::console
