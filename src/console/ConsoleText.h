#pragma once
// What the console program writes besides the core's own texts: its usage
// and help, a subscriber's result line, the progress line and the exit code
// a run comes to.
#include <cstdint>
#include <optional>

#include "platform/Text.h"

namespace fw::console {

enum ExitCode : int {
    kExitDone = 0,     // every selected subscriber done
    kExitFailed = 1,   // at least one problem counted in the log
    kExitRefused = 2,  // nothing done: bad arguments, start-up refused, no source, no log
    kExitStopped = 3,  // stopped by Ctrl+C between two subscribers
};

Text UsageText();
Text HelpText();
Text VersionText();

// "alias,result", each field quoted as the saved list quotes it.
Text ResultLine(TextView alias, TextView result);

// What a run came to, as the console saw it.
struct RunOutcome {
    bool started = false;  // its log opened and its rows began
    bool stopped = false;  // a stop request ended it
    int64_t problems = 0;  // the log's "(error)" lines
    int64_t lostLines = 0;
};
int ExitCodeOf(const RunOutcome& outcome);

// The progress line on a console: at most one a second, the first a second
// after the run's start, never after the last row.
class ProgressMeter {
public:
    void Start(double now) { start_ = last_ = now; }
    std::optional<Text> Update(int done, int total, double now);

private:
    double start_ = 0;
    double last_ = 0;
};

}  // namespace fw::console
