#pragma once
// A record's rows back in the grid: each subscriber found again by its
// identifier and, where that finds none, by its alias, as the runs find
// them, then offered to the grid as every source offers its rows.
#include <span>

#include "records/RecordRows.h"
#include "selection/AddCommand.h"

namespace fw {

// The outcome as the add command gives it; a row found by neither way is
// reported as a CSV line not found (its line counted from the first row,
// 2, as in the record file when all rows are taken). Never raises; a stop
// request ends it between two rows, keeping the rows added.
AddOutcome AddRecordedRows(std::span<const RecordRow> rows, const AddCommandServices& s);

}  // namespace fw
