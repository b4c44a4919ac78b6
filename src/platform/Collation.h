#pragma once
// The user's order of texts, as a sort by a text column needs it.
#include <cstdint>
#include <vector>

#include "platform/Text.h"

namespace fw {

class ICollation {
public:
    virtual ~ICollation() = default;
    // Negative, zero or positive as `a` sorts before, with or after `b`.
    virtual int Compare(TextView a, TextView b) const = 0;
    // Appends the text's sort key to `key`: two texts' keys, compared byte
    // by byte as unsigned (a key that is the start of the other first), are
    // in the order Compare gives them, and equal when Compare calls the texts
    // equal. Sorting many texts costs one key a text instead of one Compare
    // a comparison.
    virtual void AppendSortKey(TextView text, std::vector<uint8_t>& key) const = 0;
};

}  // namespace fw
