#pragma once
// IResourceStrings over LoadStringW. A LibraryHandle is an HMODULE (a library
// loaded as data included); 0 is the program's own module.
#include <windows.h>

#include "platform/ResourceStrings.h"

namespace fw {

class Win32ResourceStrings : public IResourceStrings {
  public:
    int LoadText(LibraryHandle library, uint32_t id, char16_t* buffer, int capacity) override;
    Text BuiltInString(uint32_t id) override;

    static HMODULE ToModule(LibraryHandle library);
};

}  // namespace fw
