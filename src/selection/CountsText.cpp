#include "selection/CountsText.h"

#include "localize/FerrowindResCONST.h"
#include "selection/CsvReport.h"

namespace fw {

Text GroupedNumber(int64_t value, TextView separator) {
    const Text digits = ToDecimal(value < 0 ? -value : value);
    Text out = value < 0 ? u"-" : u"";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

Text GroupedNumber(int64_t value, StringTable& strings) {
    return GroupedNumber(value, strings.Load(IDS_DIGIT_GROUP_SEPARATOR));
}

Text CountsText(const GridCounts& c, StringTable& strings) {
    const Text separator = strings.Load(IDS_DIGIT_GROUP_SEPARATOR);
    if (!c.filtered) return FillIn(strings.Load(IDS_COUNT_TICKED), {GroupedNumber(c.ticked, separator)});
    return FillIn(strings.Load(IDS_COUNT_TICKED_SHOWN),
                  {GroupedNumber(c.ticked, separator), GroupedNumber(c.shown, separator),
                   GroupedNumber(c.rows, separator)});
}

}  // namespace fw
