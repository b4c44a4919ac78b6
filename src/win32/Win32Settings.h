#pragma once
// ISettings over the registry: values of one key under HKEY_CURRENT_USER
// (kSettingsKey unless a test names a scratch key), REG_SZ for texts and
// REG_DWORD for numbers. The key is made on the first write.
#include "platform/Settings.h"

namespace fw {

class Win32Settings : public ISettings {
public:
    explicit Win32Settings(Text keyPath = kSettingsKey) : keyPath_(std::move(keyPath)) {}
    std::optional<Text> ReadText(TextView name) override;
    std::optional<uint32_t> ReadNumber(TextView name) override;
    void WriteText(TextView name, TextView value) override;
    void WriteNumber(TextView name, uint32_t value) override;
    void Remove(TextView name) override;

private:
    Text keyPath_;
};

}  // namespace fw
