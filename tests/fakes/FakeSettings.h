#pragma once
// The user's settings in memory: texts and numbers by name, as the registry
// keeps REG_SZ and REG_DWORD values apart.
#include <map>
#include <variant>

#include "platform/Settings.h"

namespace fw {

class FakeSettings : public ISettings {
public:
    std::map<Text, std::variant<Text, uint32_t>> values;

    std::optional<Text> ReadText(TextView name) override {
        auto it = values.find(Text(name));
        if (it == values.end() || !std::holds_alternative<Text>(it->second)) return std::nullopt;
        return std::get<Text>(it->second);
    }
    std::optional<uint32_t> ReadNumber(TextView name) override {
        auto it = values.find(Text(name));
        if (it == values.end() || !std::holds_alternative<uint32_t>(it->second)) return std::nullopt;
        return std::get<uint32_t>(it->second);
    }
    void WriteText(TextView name, TextView value) override { values[Text(name)] = Text(value); }
    void WriteNumber(TextView name, uint32_t value) override { values[Text(name)] = value; }
    void Remove(TextView name) override { values.erase(Text(name)); }
};

}  // namespace fw
