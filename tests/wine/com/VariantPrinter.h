#pragma once
// Readable failure messages for values that crossed COM.
#include <ostream>

#include "platform/Variant.h"

namespace fw {

inline void PrintTo(const Variant& v, std::ostream* os) {
    *os << DescribeVariant(v);
}

}  // namespace fw
