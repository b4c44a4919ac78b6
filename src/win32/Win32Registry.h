#pragma once
// IRegistry over the 8-bit registry functions. kHKeyLocalMachine stands for
// HKEY_LOCAL_MACHINE; every other RegKey is a handle this adapter opened.
#include <windows.h>

#include "platform/Registry.h"

namespace fw {

class Win32Registry : public IRegistry {
  public:
    // `extraAccess` is added to KEY_READ on every open: 0 reads the program's
    // own view; KEY_WOW64_32KEY or KEY_WOW64_64KEY choose one (tests use them).
    explicit Win32Registry(REGSAM extraAccess = 0) : extraAccess_(extraAccess) {}

    int32_t OpenKey(RegKey parent, const std::string& path, RegKey* out) override;
    int32_t QueryValue(RegKey key, const std::string& name, uint32_t* type, uint8_t* data,
                       uint32_t* size) override;
    int32_t EnumKey(RegKey key, uint32_t index, char* name, uint32_t size) override;
    int32_t CloseKey(RegKey key) override;

    static HKEY ToHKey(RegKey key);
    static RegKey FromHKey(HKEY key);

  private:
    REGSAM extraAccess_;
};

}  // namespace fw
