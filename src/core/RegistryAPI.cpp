/*
 * Reads the registry through IRegistry, turning names and text from the code page into Text. Each
 * operation opens the key it needs through a scoped holder, so that returns and exceptions alike
 * close it. A failed open or query gives the caller's default when reading a value, but raises
 * AppError when listing subkeys.
 */
#include "core/RegistryAPI.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/AppError.h"

namespace fw {
namespace {

// A key opened for reading, closed when it goes out of scope.
class OpenedKey {
  public:
    OpenedKey(IRegistry& registry, RegKey root, std::string_view path) : registry_(registry) {
        // A string_view need not end in a zero, so the path is copied into a string. The result is
        // kept because it decides whether the destructor has a key to close.
        result_ = registry_.OpenKey(root, std::string(path), &key_);
    }
    ~OpenedKey() {
        if (result_ == 0) registry_.CloseKey(key_);
    }
    // A copy would close the same key a second time.
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;

    bool IsOpen() const { return result_ == 0; }
    int32_t Result() const { return result_; }
    RegKey Key() const { return key_; }

  private:
    IRegistry& registry_;
    RegKey key_ = 0;
    int32_t result_ = 0;
};

// The key's full name for an error description.
Text KeyName(RegKey root, std::string_view path, ICodePage& codePage) {
    Text name = root == kHKeyLocalMachine ? Text(u"HKEY_LOCAL_MACHINE")
                                          : u"root " + ToDecimal(static_cast<int64_t>(root));
    if (!path.empty()) name += u"\\" + codePage.FromAnsi(path);
    return name;
}

}  // namespace

bool RegistryAPI::RegKeyExists(RegKey root, std::string_view path) {
    const OpenedKey key(registry_, root, path);
    return key.IsOpen();
}

Variant RegistryAPI::RegReadValue(RegKey root, std::string_view path, std::string_view valueName,
                                  int16_t typeSelector, const Variant& defaultValue) {
    const OpenedKey key(registry_, root, path);
    // This comes before the selector is looked at, so a missing key gives the default even for an
    // unsupported selector.
    if (!key.IsOpen()) return defaultValue;

    const std::string name(valueName);
    uint32_t type = 0;
    switch (typeSelector) {
        case kRegSelectText: {
            std::string data(kRegTextBufferBytes, '\0');
            uint32_t size = kRegTextBufferBytes;
            if (registry_.QueryValue(key.Key(), name, &type,
                                     reinterpret_cast<uint8_t*>(data.data()), &size) != 0)
                return defaultValue;
            // size now holds what QueryValue reported; the cap keeps the text within the buffer
            // that was passed.
            data.resize(std::min(size, kRegTextBufferBytes));
            // The stored size counts the terminating zero. A value written without
            // one ends in a character, which is kept; a value with no bytes at all
            // is the empty text.
            if (!data.empty() && data.back() == '\0') data.pop_back();
            return Variant(codePage_.FromAnsi(data));
        }
        case kRegSelectBinary: {
            Bytes data(kRegBinaryBufferBytes);
            uint32_t size = kRegBinaryBufferBytes;
            if (registry_.QueryValue(key.Key(), name, &type, data.data(), &size) != 0)
                return defaultValue;
            data.resize(std::min(size, kRegBinaryBufferBytes));
            return Variant(std::move(data));
        }
        case kRegSelectDword: {
            // A shorter value (of another type) fills the low bytes; the rest stay 0.
            uint8_t data[4] = {};
            uint32_t size = sizeof data;
            if (registry_.QueryValue(key.Key(), name, &type, data, &size) != 0) return defaultValue;
            // The lowest byte comes first, whatever the machine's own byte order: bytes 01 02 00
            // 00 give 1 + 2 * 256 = 513.
            const uint32_t value = uint32_t{data[0]} | uint32_t{data[1]} << 8 |
                                   uint32_t{data[2]} << 16 | uint32_t{data[3]} << 24;
            return Variant(static_cast<int32_t>(value));
        }
        default:
            throw AppError(kErrUnsupportedValueType, u"Unsupported value type");
    }
}

std::vector<Text> RegistryAPI::RegEnumSubKeys(RegKey root, std::string_view path) {
    RegKey key = root;
    // Stays empty when root itself is listed, so the caller's root is not closed here. Declared
    // outside the if so that an opened key lasts through the enumeration.
    std::optional<OpenedKey> opened;
    if (!path.empty()) {
        opened.emplace(registry_, root, path);
        if (!opened->IsOpen())
            throw AppError(opened->Result(), u"Registry key " + KeyName(root, path, codePage_) +
                                                 u" cannot be opened");
        key = opened->Key();
    }

    std::vector<Text> names(101);
    uint32_t found = 0;
    int32_t endResult = 0;
    for (uint32_t i = 0; i < kRegMaxSubKeys; ++i) {
        char name[kRegNameBufferBytes] = {};
        endResult = registry_.EnumKey(key, i, name, kRegNameBufferBytes);
        // Any nonzero result ends the listing, the ordinary end of the subkeys included; names
        // already read are kept.
        if (endResult != 0) break;
        // Grows in blocks: at i = 101 the list goes to 201 entries, so index i is valid before it
        // is written.
        if (i >= names.size()) names.resize(i + 100);
        names[i] = codePage_.FromAnsi(
            std::string_view(name, std::find(name, name + sizeof name, '\0') - name));
        found = i + 1;
    }
    // Drops the unused blank entries; without this the emptiness test below could not tell that
    // nothing was found.
    names.resize(found);
    // With no names, endResult is the code the first EnumKey call gave, and it becomes the error's
    // number.
    if (names.empty())
        throw AppError(endResult,
                       u"Registry key " + KeyName(root, path, codePage_) + u" has no subkeys");
    return names;
}

}  // namespace fw
