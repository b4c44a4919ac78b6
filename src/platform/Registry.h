#pragma once
// The registry as the tool uses it: read only, 8-bit (code page) functions.
// Each member is one Win32 call with its own result code (0 = success).
#include <cstdint>
#include <string>

namespace fw {

using RegKey = uint64_t;                                   // an open key or a predefined root
inline constexpr RegKey kHKeyLocalMachine = 0x80000002u;  // HKEY_LOCAL_MACHINE

inline constexpr uint32_t kRegSz = 1;
inline constexpr uint32_t kRegBinary = 3;
inline constexpr uint32_t kRegDword = 4;

class IRegistry {
public:
    virtual ~IRegistry() = default;
    // RegOpenKeyExA(parent, path, 0, KEY_READ, out)
    virtual int32_t OpenKey(RegKey parent, const std::string& path, RegKey* out) = 0;
    // RegQueryValueExA(key, name, nullptr, type, data, size); size is in/out
    virtual int32_t QueryValue(RegKey key, const std::string& name, uint32_t* type, uint8_t* data,
                               uint32_t* size) = 0;
    // RegEnumKeyA(key, index, name, size)
    virtual int32_t EnumKey(RegKey key, uint32_t index, char* name, uint32_t size) = 0;
    // RegCloseKey(key)
    virtual int32_t CloseKey(RegKey key) = 0;
};

}  // namespace fw
