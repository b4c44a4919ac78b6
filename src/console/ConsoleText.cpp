#include "console/ConsoleText.h"

#include <cmath>

#include "selection/SavedList.h"

namespace fw::console {

Text UsageText() {
    return u"Usage:\r\n"
           u"  FerrowindCmd list   SOURCE\r\n"
           u"  FerrowindCmd logout SOURCE [--lamps-off]\r\n"
           u"  FerrowindCmd resync SOURCE\r\n"
           u"  FerrowindCmd --help | --version\r\n"
           u"SOURCE: --all | --range FROM-TO | --list NAME | --cos NAME | --switch N | --csv PATH\r\n";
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
           u"  --help    this text\r\n"
           u"  --version the program's version\r\n"
           u"\r\n"
           u"Sources (one, chosen as in the window's add command):\r\n"
           u"  --all            every subscriber\r\n"
           u"  --range FROM-TO  the subscribers whose extension lies in the range, such as 4100-4199\r\n"
           u"  --list NAME      the members of the public distribution list with this display name\r\n"
           u"  --cos NAME       the subscribers of the class of service with this display name\r\n"
           u"  --switch N       the subscribers of the switch at position N, from 0, as the window lists them\r\n"
           u"  --csv PATH       the subscribers whose aliases a CSV file lists under its \"alias\" header\r\n"
           u"\r\n"
           u"Output: logout and resync write one line per subscriber, alias,result, then the summary line;\r\n"
           u"every message the window would show in a box goes to standard error, and so does the progress\r\n"
           u"when standard error is a console. Every run is written to c:\\Ferrowind.log as in the window.\r\n"
           u"Text goes to a console as it is; redirected to a file or pipe it is written in the\r\n"
           u"ANSI code page, the encoding of the window's saved list, with CSV fields quoted as there.\r\n"
           u"Ctrl+C stops a run between two subscribers, as the window's Stop does.\r\n"
           u"\r\n"
           u"Exit codes:\r\n"
           u"  0  every selected subscriber done\r\n"
           u"  1  at least one failed (the summary's error count)\r\n"
           u"  2  refused before any subscriber: bad arguments, a start-up check, a name that matches\r\n"
           u"     nothing, an unreadable CSV file, a log that cannot be opened\r\n"
           u"  3  stopped by Ctrl+C\r\n"
           u"\r\n"
           u"Task Scheduler example (Action \"Start a program\"):\r\n"
           u"  Program/script:  \"C:\\Program Files\\Ferrowind\\FerrowindCmd.exe\"\r\n"
           u"  Add arguments:   logout --csv \"D:\\Lists\\after outage.csv\" --lamps-off\r\n"
           u"or from a command prompt:\r\n"
           u"  schtasks /Create /TN \"Nightly resync\" /SC DAILY /ST 02:00 /RU SYSTEM "
           u"/TR \"\\\"C:\\Program Files\\Ferrowind\\FerrowindCmd.exe\\\" resync --cos Staff\"\r\n";
}

Text VersionText() {
    return u"FerrowindCmd " + ToDecimal(FERROWIND_VERSION_MAJOR) + u"." + ToDecimal(FERROWIND_VERSION_MINOR) + u"." +
           ToDecimal(FERROWIND_VERSION_REVISION) + u"\r\n";
}

Text ResultLine(TextView alias, TextView result) { return CsvField(alias) + u"," + CsvField(result); }

int ExitCodeOf(const RunOutcome& outcome) {
    if (outcome.stopped) return kExitStopped;
    if (!outcome.started) return kExitRefused;
    return outcome.problems > 0 || outcome.lostLines > 0 ? kExitFailed : kExitDone;
}

std::optional<Text> ProgressMeter::Update(int done, int total, double now) {
    if (total <= 0 || done >= total || now - last_ < 1.0) return std::nullopt;
    last_ = now;
    const double elapsed = now - start_;
    const long long percent = static_cast<long long>(std::floor(100.0 * done / total));
    const long long rate = static_cast<long long>(std::llround(done / elapsed));
    return ToDecimal(percent) + u"% (" + ToDecimal(done) + u" of " + ToDecimal(total) + u"), " + ToDecimal(rate) +
           u" rows per second";
}

}  // namespace fw::console
