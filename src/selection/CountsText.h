#pragma once
// The counts beside the grid as the window shows them, in the current
// language: "2,644 ticked", or while a filter or Show is active
// "2,644 ticked · 120 shown of 2,647".
#include <cstdint>

#include "core/GroupedNumber.h"
#include "localize/StringTable.h"
#include "selection/ShownRows.h"

namespace fw {

Text CountsText(const GridCounts& counts, StringTable& strings);

}  // namespace fw
