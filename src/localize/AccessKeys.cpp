/*
 * Both functions walk the caption from the left and take '&' with the character after it as a
 * pair, so "A&&B&C" has the key C.
 */
#include "localize/AccessKeys.h"

namespace fw {

std::optional<char16_t> AccessKeyOf(TextView caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] != u'&') return FoldCase(caption[i + 1]);
        ++i;  // a literal '&'
    }
    return std::nullopt;
}

Text WithoutAccessKey(TextView caption) {
    Text shown;
    shown.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // A lone '&' at the end is dropped.
            if (++i == caption.size()) break;
        }
        shown.push_back(caption[i]);
    }
    return shown;
}

}  // namespace fw
