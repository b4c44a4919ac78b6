#pragma once
// What the console program writes besides the core's own texts and its
// output table: its usage and help.

#include "platform/Text.h"

namespace fw::console {

Text UsageText();
Text HelpText();
Text VersionText();

// The one line standard error gets when the program runs without the
// rights the server needs.
Text NotElevatedText();

}  // namespace fw::console
