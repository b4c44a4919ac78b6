#pragma once
// The rows a copy puts on the clipboard: tab-separated text with a header
// line, one line per row in the order given, CR LF after each, which a
// spreadsheet pastes as columns.
#include <span>

#include "selection/SubscriberGrid.h"

namespace fw {

// `cols` are model columns; the header line holds their headers and the
// Result cells their words, both in the current language. A tab or line
// break inside a cell becomes a blank, so no cell moves a column.
Text CopiedRowsText(const SubscriberGrid& grid, std::span<const int32_t> rows, std::span<const int> cols);

}  // namespace fw
