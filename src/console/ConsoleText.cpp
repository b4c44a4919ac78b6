#include "console/ConsoleText.h"

#include <cmath>

namespace fw::console {

Text UsageText() {
    return u"Usage:\r\n"
           u"  FerrowindCmd list   SOURCE [--out PATH] [--utf8]\r\n"
           u"  FerrowindCmd logout SOURCE [--lamps-off] [--whatif] [--out PATH] [--utf8]\r\n"
           u"  FerrowindCmd resync SOURCE [--whatif] [--out PATH] [--utf8]\r\n"
           u"  FerrowindCmd runs [--last N] | runs show ID\r\n"
           u"  FerrowindCmd --help | --version\r\n"
           u"SOURCE: --all | --range FROM-TO | --list NAME | --cos NAME | --switch N|NAME | --csv PATH\r\n"
           u"        | --from-run ID [--not-done]\r\n";
}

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
           u"  --help    this text\r\n"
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
           u"\r\n"
           u"Options:\r\n"
           u"  --whatif    logout and resync: list the subscribers that would be acted on, with the\r\n"
           u"              Outcome WhatIf; nothing is sent to the server and nothing is logged\r\n"
           u"  --out PATH  write the CSV to this file (UTF-8 with a byte-order mark) instead of standard\r\n"
           u"              output; a file already there is replaced only once the new one is whole\r\n"
           u"  --utf8      write redirected output in UTF-8 instead of the ANSI code page\r\n"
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
           u"  standard error is a console. Every run is written to c:\\Ferrowind.log as in the window,\r\n"
           u"  and leaves one event from the source \"Ferrowind\" in the Windows Application log.\r\n"
           u"  Text goes to a console as it is; redirected to a file or pipe it is written in the\r\n"
           u"  ANSI code page (in UTF-8 with --utf8), with CSV fields quoted as the saved list quotes them.\r\n"
           u"  Every logout and resync run (not --whatif) also leaves a record in\r\n"
           u"  %ProgramData%\\Ferrowind\\Runs: the rows as CSV (Alias, ObjectID, Extension, DisplayName,\r\n"
           u"  Outcome, Error, Result, Time) written as the run goes, and a JSON header (who, where, what,\r\n"
           u"  when, the counts, how it ended). Only Administrators and SYSTEM can read them; records\r\n"
           u"  older than 90 days are removed when a run starts.\r\n"
           u"  Ctrl+C stops a run between two subscribers, as the window's Stop does; pressed during\r\n"
           u"  start-up or while the subscribers are being found, it ends before anything is acted on.\r\n"
           u"\r\n"
           u"Rights: run it elevated (\"Run as administrator\", or a task set to \"Run with highest\r\n"
           u"privileges\"); without those rights it says so and exits 2.\r\n"
           u"\r\n"
           u"Exit codes:\r\n"
           u"  0  every selected subscriber done, and every CSV data line gave a row\r\n"
           u"  1  at least one subscriber not done (Failed, NotFound, Skipped), a CSV data line that gave\r\n"
           u"     no row (not found, ambiguous, refused, no alias field), or an --out file that could\r\n"
           u"     not be written\r\n"
           u"  2  refused before any subscriber: bad arguments, no elevation, a start-up check, a name\r\n"
           u"     that matches nothing or names two entries, a selection that matches nobody, a walk of\r\n"
           u"     the directory that broke off part-way, an unreadable CSV file, a log that cannot be\r\n"
           u"     opened\r\n"
           u"  3  stopped by Ctrl+C, at any point: start-up, the walk of the directory or the run\r\n"
           u"\r\n"
           u"Task Scheduler example (Action \"Start a program\", \"Run with highest privileges\" ticked):\r\n"
           u"  Program/script:  \"C:\\Program Files\\Ferrowind\\FerrowindCmd.exe\"\r\n"
           u"  Add arguments:   logout --csv \"D:\\Lists\\after outage.csv\" --lamps-off --out \"D:\\Lists\\result.csv\"\r\n"
           u"or from an elevated command prompt:\r\n"
           u"  schtasks /Create /TN \"Nightly resync\" /SC DAILY /ST 02:00 /RU SYSTEM /RL HIGHEST "
           u"/TR \"\\\"C:\\Program Files\\Ferrowind\\FerrowindCmd.exe\\\" resync --cos Staff\"\r\n";
}

Text NotElevatedText() {
    return u"FerrowindCmd needs the rights of an elevated administrator to reach the server: start it "
           u"from a prompt opened with \"Run as administrator\", or tick \"Run with highest privileges\" "
           u"in its scheduled task.\r\n";
}

Text VersionText() {
    return u"FerrowindCmd " + ToDecimal(FERROWIND_VERSION_MAJOR) + u"." + ToDecimal(FERROWIND_VERSION_MINOR) + u"." +
           ToDecimal(FERROWIND_VERSION_REVISION) + u"\r\n";
}

}  // namespace fw::console
