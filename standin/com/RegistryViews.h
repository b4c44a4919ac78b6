#pragma once
// Registry keys in a chosen view (KEY_WOW64_64KEY or KEY_WOW64_32KEY): the
// server registers itself and the setup tool writes the fixture's values per
// view, since 32-bit and 64-bit clients read different ones.
#include <windows.h>

#include <optional>
#include <string>

namespace standin::com {

REGSAM OwnView();    // the view of this module's bitness
REGSAM OtherView();  // the other one

// An open key, closed when it goes. Failures raise fw::AppError.
class RegKey {
public:
    RegKey() = default;
    explicit RegKey(HKEY key) : key_(key) {}
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    RegKey(RegKey&& o) noexcept : key_(o.key_) { o.key_ = nullptr; }
    RegKey& operator=(RegKey&& o) noexcept;
    ~RegKey();

    // Creates the key with its parents.
    static RegKey Create(HKEY root, const std::wstring& path, REGSAM view);
    // An empty RegKey when the key does not exist.
    static RegKey Open(HKEY root, const std::wstring& path, REGSAM access);

    explicit operator bool() const { return key_ != nullptr; }
    HKEY Get() const { return key_; }

    void SetString(const wchar_t* name, const std::wstring& value);
    std::optional<std::wstring> GetString(const wchar_t* name) const;
    void DeleteValue(const wchar_t* name);  // absent is fine

private:
    HKEY key_ = nullptr;
};

// Deletes the key with its subkeys and values; an absent key is fine.
void DeleteTree(HKEY root, const std::wstring& path, REGSAM view);
bool KeyExists(HKEY root, const std::wstring& path, REGSAM view);

}  // namespace standin::com
