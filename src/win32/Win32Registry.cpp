/*
 * Passes registry reads to the 8-bit Win32 functions and hands their status codes back as they
 * are, throwing nothing. Keys travel as plain numbers: ToHKey and FromHKey swap the local-machine
 * key and cast the others. A key got from OpenKey is released with CloseKey.
 */
#include "win32/Win32Registry.h"

namespace fw {

// HKEY_LOCAL_MACHINE is (HKEY)(LONG)0x80000002: sign-extended on 64-bit, so
// it cannot be made from the plain number.
HKEY Win32Registry::ToHKey(RegKey key) {
    if (key == kHKeyLocalMachine) return HKEY_LOCAL_MACHINE;
    return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(key));
}

RegKey Win32Registry::FromHKey(HKEY key) {
    if (key == HKEY_LOCAL_MACHINE) return kHKeyLocalMachine;
    return static_cast<RegKey>(reinterpret_cast<ULONG_PTR>(key));
}

int32_t Win32Registry::OpenKey(RegKey parent, const std::string& path, RegKey* out) {
    HKEY key = nullptr;
    const LONG result =
        RegOpenKeyExA(ToHKey(parent), path.c_str(), 0, KEY_READ | extraAccess_, &key);
    // On failure *out keeps its old value, so the result must be checked first.
    if (result == ERROR_SUCCESS) *out = FromHKey(key);
    return result;
}

int32_t Win32Registry::QueryValue(RegKey key, const std::string& name, uint32_t* type,
                                  uint8_t* data, uint32_t* size) {
    DWORD valueType = 0;
    DWORD byteCount = size ? *size : 0;
    const LONG result = RegQueryValueExA(ToHKey(key), name.c_str(), nullptr, &valueType, data,
                                         size ? &byteCount : nullptr);
    if (type) *type = valueType;
    // Written back on failure too: with ERROR_MORE_DATA it holds the byte count the value needs.
    if (size) *size = byteCount;
    return result;
}

int32_t Win32Registry::EnumKey(RegKey key, uint32_t index, char* name, uint32_t size) {
    return RegEnumKeyA(ToHKey(key), index, name, size);
}

int32_t Win32Registry::CloseKey(RegKey key) {
    return RegCloseKey(ToHKey(key));
}

}  // namespace fw
