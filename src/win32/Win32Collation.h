#pragma once
// ICollation in the user's locale order, letter case ignored
// (CompareStringEx with NORM_IGNORECASE; its sort keys from LCMapStringEx
// with the same flags).
#include "platform/Collation.h"

namespace fw {

class Win32Collation : public ICollation {
public:
    int Compare(TextView a, TextView b) const override;
    void AppendSortKey(TextView text, std::vector<uint8_t>& key) const override;
};

}  // namespace fw
