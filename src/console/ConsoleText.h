#pragma once
// What the console program writes besides the core's own texts and its
// output table: its usage and help, and the progress line.
#include <cstdint>
#include <optional>

#include "platform/Text.h"

namespace fw::console {

Text UsageText();
Text HelpText();
Text VersionText();

// The one line standard error gets when the program runs without the
// rights the server needs.
Text NotElevatedText();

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
