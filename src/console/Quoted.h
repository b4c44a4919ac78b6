#pragma once
// A name as the console's messages and event quote it: "Staff".
#include "platform/Text.h"

namespace fw::console {

inline Text Quoted(TextView text) { return u"\"" + Text(text) + u"\""; }

}  // namespace fw::console
