/*
 * Builds the value digit by digit in a double, so long texts cannot overflow an integer. Blanks
 * are skipped even between digits: "-12 34x5" gives -1234, as the x ends the reading.
 */
#include "selection/ExtensionNumber.h"

namespace fw {

double ExtensionNumber(TextView text) {
    double value = 0;
    bool negative = false, signSeen = false, digitSeen = false;
    for (char16_t c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') continue;
        if (!signSeen && !digitSeen && (c == u'+' || c == u'-')) {
            signSeen = true;
            negative = c == u'-';
            continue;
        }
        if (c < u'0' || c > u'9') break;
        digitSeen = true;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

}  // namespace fw
