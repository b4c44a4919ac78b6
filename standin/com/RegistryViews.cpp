/*
 * Wraps the Win32 registry calls in an owning handle and a few helpers that reach a chosen 32-bit
 * or 64-bit view. Status codes go through Check, which throws failures as fw::AppError. Absence is
 * kept apart from failure: a missing key or value gives an empty RegKey, nullopt or a quiet
 * return.
 */
#include "com/RegistryViews.h"

#include <vector>

#include "win32/Win32Error.h"

namespace standin::com {
namespace {

void Check(LSTATUS status) {
    if (status != ERROR_SUCCESS) throw fw::Win32ErrorToAppError(static_cast<DWORD>(status));
}

}  // namespace

REGSAM OwnView() {
    return sizeof(void*) == 8 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
}
REGSAM OtherView() {
    return sizeof(void*) == 8 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
}

RegKey& RegKey::operator=(RegKey&& o) noexcept {
    // The old handle moves into o and is closed when o is destroyed; assigning RegKey() therefore
    // closes the key at once.
    std::swap(key_, o.key_);
    return *this;
}

RegKey::~RegKey() {
    if (key_) RegCloseKey(key_);
}

RegKey RegKey::Create(HKEY root, const std::wstring& path, REGSAM view) {
    HKEY key = nullptr;
    Check(RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_ALL_ACCESS | view, nullptr, &key, nullptr));
    return RegKey(key);
}

RegKey RegKey::Open(HKEY root, const std::wstring& path, REGSAM access) {
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(root, path.c_str(), 0, access, &key);
    // Only absence gives an empty key; a refused access throws, so KeyExists doesn't report such a
    // key as missing.
    if (status == ERROR_FILE_NOT_FOUND) return RegKey();
    Check(status);
    return RegKey(key);
}

void RegKey::SetString(const wchar_t* name, const std::wstring& value) {
    Check(RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))));
}

std::optional<std::wstring> RegKey::GetString(const wchar_t* name) const {
    DWORD bytes = 0;
    LSTATUS status = RegGetValueW(key_, nullptr, name, RRF_RT_REG_SZ, nullptr, nullptr, &bytes);
    if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
    Check(status);
    // One element more than the size asked for: 6 bytes give 4 elements, 8 bytes. The value can
    // vanish between the two calls, hence the second check for absence.
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1);
    bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    status = RegGetValueW(key_, nullptr, name, RRF_RT_REG_SZ, nullptr, buffer.data(), &bytes);
    if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
    Check(status);
    return std::wstring(buffer.data());
}

void RegKey::DeleteValue(const wchar_t* name) {
    const LSTATUS status = RegDeleteValueW(key_, name);
    if (status != ERROR_FILE_NOT_FOUND) Check(status);
}

void DeleteTree(HKEY root, const std::wstring& path, REGSAM view) {
    {
        RegKey key = RegKey::Open(root, path, KEY_ALL_ACCESS | view);
        if (!key) return;
        Check(RegDeleteTreeW(key.Get(), nullptr));  // subkeys and values
    }
    // RegDeleteTreeW with a null subkey empties the key but leaves the key itself, and this call
    // removes only a key without subkeys, so it has to come second.
    const LSTATUS status = RegDeleteKeyExW(root, path.c_str(), view, 0);
    if (status != ERROR_FILE_NOT_FOUND) Check(status);
}

bool KeyExists(HKEY root, const std::wstring& path, REGSAM view) {
    return static_cast<bool>(RegKey::Open(root, path, KEY_READ | view));
}

}  // namespace standin::com
