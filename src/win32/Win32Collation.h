#pragma once
// ICollation in the user's locale order, letter case ignored
// (CompareStringEx with NORM_IGNORECASE).
#include "platform/Collation.h"

namespace fw {

class Win32Collation : public ICollation {
public:
    int Compare(TextView a, TextView b) const override;
};

}  // namespace fw
