#pragma once
// What the window remembers for the user between sessions, as named values
// under one key (HKEY_CURRENT_USER\Software\Ferrowind). The console reads
// none of it.
#include <cstdint>
#include <optional>

#include "platform/Text.h"

namespace fw {

inline constexpr char16_t kSettingsKey[] = u"Software\\Ferrowind";

class ISettings {
public:
    virtual ~ISettings() = default;
    // None when the value is missing or of another type.
    virtual std::optional<Text> ReadText(TextView name) = 0;
    virtual std::optional<uint32_t> ReadNumber(TextView name) = 0;
    // Never raise: a value that cannot be written is forgotten, and the
    // window opens as it would the first time.
    virtual void WriteText(TextView name, TextView value) = 0;
    virtual void WriteNumber(TextView name, uint32_t value) = 0;
    virtual void Remove(TextView name) = 0;
};

}  // namespace fw
