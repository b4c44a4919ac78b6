#pragma once
// RegistryAPI: the tool's read-only view of the registry. Three operations:
// does a key exist, read one value, list the subkeys of a key. Names and
// paths are 8-bit (code page) text, as the registry's A functions take them.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/Variant.h"

namespace fw {

// Value type selectors: the registry's own type numbers.
inline constexpr int16_t kRegSelectText = 1;
inline constexpr int16_t kRegSelectBinary = 3;
inline constexpr int16_t kRegSelectDword = 4;

// Read limits.
inline constexpr uint32_t kRegTextBufferBytes = 1024;  // terminating zero included
inline constexpr uint32_t kRegBinaryBufferBytes = 4096;
inline constexpr uint32_t kRegNameBufferBytes = 260;  // subkey names up to 259 characters
inline constexpr uint32_t kRegMaxSubKeys = 1000000;

class RegistryAPI {
  public:
    RegistryAPI(IRegistry& registry, ICodePage& codePage)
        : registry_(registry), codePage_(codePage) {}

    // False whenever the key cannot be opened for reading.
    bool RegKeyExists(RegKey root, std::string_view path);

    // The value read as `typeSelector` says (1 text, 3 byte array, 4 32-bit
    // integer), whatever type the registry holds it as, provided it fits the
    // buffer; `defaultValue` when the key or value is missing or too large.
    // Raises AppError 1001 "Unsupported value type" for any other selector
    // on a key that exists.
    Variant RegReadValue(RegKey root, std::string_view path, std::string_view valueName,
                         int16_t typeSelector, const Variant& defaultValue);

    // Subkey names in the registry's index order; an empty path lists `root`
    // itself. Raises AppError when the key cannot be opened or has no subkeys.
    std::vector<Text> RegEnumSubKeys(RegKey root, std::string_view path);

  private:
    IRegistry& registry_;
    ICodePage& codePage_;
};

}  // namespace fw
