/*
 * Reads and writes named settings as registry values, handing the root, the key path and the value
 * name to a single API call each time, so no key handle is kept between calls. A read answers
 * nullopt whether the value is missing, of the wrong type or unreadable.
 */
#include "win32/Win32Settings.h"

#include <windows.h>

#include "win32/WideText.h"

namespace fw {

std::optional<Text> Win32Settings::ReadText(TextView name) {
    const Text n(name);
    DWORD bytes = 0;
    // With no data buffer the call reports only the byte count needed, which sizes the first
    // attempt below.
    if (RegGetValueW(HKEY_CURRENT_USER, Wide(keyPath_), Wide(n), RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // The value may grow between the two calls: ask again with its new size.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // One unit is added as room for a terminator: "abc" stored with its terminator takes 8
        // bytes, giving 8 / 2 + 1 = 5 units.
        Text value(bytes / sizeof(char16_t) + 1, u'\0');
        DWORD size = static_cast<DWORD>(value.size() * sizeof(char16_t));
        const LSTATUS status =
            RegGetValueW(HKEY_CURRENT_USER, Wide(keyPath_), Wide(n), RRF_RT_REG_SZ, nullptr, value.data(), &size);
        if (status == ERROR_MORE_DATA) {
            bytes = size;
            continue;
        }
        if (status != ERROR_SUCCESS) return std::nullopt;
        // The returned size counts the terminator, so "abc" comes back as 4 units and the loop
        // below cuts it to 3.
        value.resize(size / sizeof(char16_t));
        while (!value.empty() && value.back() == u'\0') value.pop_back();
        return value;
    }
    return std::nullopt;
}

std::optional<uint32_t> Win32Settings::ReadNumber(TextView name) {
    const Text n(name);
    DWORD value = 0, size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, Wide(keyPath_), Wide(n), RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

void Win32Settings::WriteText(TextView name, TextView value) {
    const Text n(name), v(value);
    // REG_SZ data includes its terminator, hence the extra unit: "abc" is written as 8 bytes.
    RegSetKeyValueW(HKEY_CURRENT_USER, Wide(keyPath_), Wide(n), REG_SZ, v.c_str(),
                    static_cast<DWORD>((v.size() + 1) * sizeof(char16_t)));
}

void Win32Settings::WriteNumber(TextView name, uint32_t value) {
    const Text n(name);
    const DWORD v = value;
    RegSetKeyValueW(HKEY_CURRENT_USER, Wide(keyPath_), Wide(n), REG_DWORD, &v, sizeof(v));
}

void Win32Settings::Remove(TextView name) {
    const Text n(name);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, Wide(keyPath_), Wide(n));
}

}  // namespace fw
