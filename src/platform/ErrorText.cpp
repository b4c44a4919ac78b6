#include "platform/ErrorText.h"

#include "platform/ErrorNumbers.h"

namespace fw {

Text DescribeError(int32_t number, TextView serverText, ISystemErrorText& system) {
    // A description of blanks alone describes nothing.
    if (serverText.find_first_not_of(u" \t\r\n") != TextView::npos) return Text(serverText);
    Text text = system.For(number);
    if (!text.empty()) return text;
    return KnownErrorText(number);
}

}  // namespace fw
