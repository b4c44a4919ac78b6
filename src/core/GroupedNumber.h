#pragma once
// A count with its digits in groups of three, as every count the program
// shows is written: "12,345" (the separator the current language's).
#include <cstdint>

#include "localize/StringTable.h"

namespace fw {

// `separator` between groups.
Text GroupedNumber(int64_t value, TextView separator);
// The same with the current language's separator.
Text GroupedNumber(int64_t value, StringTable& strings);

}  // namespace fw
