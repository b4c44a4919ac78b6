#pragma once
// A row's Result as words, made in the current language where it is shown:
// painted, copied, saved or written by the console. The server's own
// description of a failure stays as the server gave it.
#include "localize/StringTable.h"
#include "selection/GridModel.h"

namespace fw {

Text ResultText(RowResult result, const ResultDetail& detail, StringTable& strings);

}  // namespace fw
