/*
 * Chooses between the two count texts by whether the rows are filtered, and groups the digits of
 * each number with the separator the string table gives.
 */
#include "selection/CountsText.h"

#include "localize/FerrowindResCONST.h"
#include "selection/CsvReport.h"

namespace fw {

Text CountsText(const GridCounts& c, StringTable& strings) {
    const Text separator = strings.Load(IDS_DIGIT_GROUP_SEPARATOR);
    if (!c.filtered) return FillIn(strings.Load(IDS_COUNT_TICKED), {GroupedNumber(c.ticked, separator)});
    return FillIn(strings.Load(IDS_COUNT_TICKED_SHOWN),
                  {GroupedNumber(c.ticked, separator), GroupedNumber(c.shown, separator),
                   GroupedNumber(c.rows, separator)});
}

}  // namespace fw
