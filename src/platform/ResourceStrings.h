#pragma once
#include <cstdint>

#include "platform/Text.h"

namespace fw {

using LibraryHandle = uint64_t;  // 0 = the program's own module

class IResourceStrings {
public:
    virtual ~IResourceStrings() = default;
    // LoadStringW semantics: copies at most capacity - 1 units and a NUL,
    // returns the count copied; 0 when the library has no such string.
    virtual int LoadText(LibraryHandle library, uint32_t id, char16_t* buffer, int capacity) = 0;
    // The program's own (English) string; raises AppError (kErrResourceNotFound)
    // when it has none.
    virtual Text BuiltInString(uint32_t id) = 0;
};


}  // namespace fw
