#pragma once
// The user's order of texts, as a sort by a text column needs it.
#include "platform/Text.h"

namespace fw {

class ICollation {
public:
    virtual ~ICollation() = default;
    // Negative, zero or positive as `a` sorts before, with or after `b`.
    virtual int Compare(TextView a, TextView b) const = 0;
};

}  // namespace fw
