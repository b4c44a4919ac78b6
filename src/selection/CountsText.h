#pragma once
// The counts beside the grid as the window shows them, in the current
// language: "2,644 ticked", or while a filter or Show is active
// "2,644 ticked · 120 shown of 2,647".
#include <cstdint>

#include "localize/StringTable.h"
#include "selection/ShownRows.h"

namespace fw {

// A count with its digits in groups of three, `separator` between groups.
Text GroupedNumber(int64_t value, TextView separator);
// The same with the current language's separator.
Text GroupedNumber(int64_t value, StringTable& strings);

Text CountsText(const GridCounts& counts, StringTable& strings);

}  // namespace fw
