#pragma once
// IResourceStrings over LoadStringW. A LibraryHandle is an HMODULE (a library
// loaded as data included); 0 is the program's own module.
// <windows.h> comes first: its LoadString macro then renames the member the
// same way everywhere this class is seen.
#include <windows.h>

#include "platform/ResourceStrings.h"

namespace fw {

class Win32ResourceStrings : public IResourceStrings {
  public:
    int LoadString(LibraryHandle library, uint32_t id, char16_t* buffer, int capacity) override;
    Text BuiltInString(uint32_t id) override;

    static HMODULE ToModule(LibraryHandle library);
};

}  // namespace fw
