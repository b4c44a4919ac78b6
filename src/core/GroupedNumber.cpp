/*
 * Builds a count's text digit by digit, keeping the minus sign outside the grouping.
 */
#include "core/GroupedNumber.h"

#include "localize/FerrowindResCONST.h"

namespace fw {

Text GroupedNumber(int64_t value, TextView separator) {
    const Text digits = ToDecimal(value < 0 ? -value : value);
    Text out = value < 0 ? u"-" : u"";
    for (size_t i = 0; i < digits.size(); ++i) {
        // The count of digits still to come decides: 12345 gets its separator at i = 2, with three
        // left, giving 12,345.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

Text GroupedNumber(int64_t value, StringTable& strings) {
    return GroupedNumber(value, strings.Load(IDS_DIGIT_GROUP_SEPARATOR));
}

}  // namespace fw
