#pragma once
// Where the help page lies: "Ferrowind.htm" in the program's folder.
#include "platform/Text.h"

namespace fw {

inline constexpr char16_t kHelpFileName[] = u"Ferrowind.htm";

// The file's path, the folder as the platform reports it (no trailing
// backslash).
inline Text HelpFilePath(TextView programFolder) { return Text(programFolder) + u"\\" + kHelpFileName; }

// The address the help window's browser is sent to:
// file://C:\Tools\Ferrowind\Ferrowind.htm, backslashes kept.
inline Text HelpAddress(TextView programFolder) { return u"file://" + HelpFilePath(programFolder); }

}  // namespace fw
