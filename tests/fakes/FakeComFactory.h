#pragma once
// CreateObject by ProgID from a table of makers; an unknown ProgID fails as
// CLSIDFromProgID does ("Invalid class string").
#include <functional>
#include <map>
#include <vector>

#include "platform/ComFactory.h"

namespace fw {

class FakeComFactory : public IComFactory {
public:
    static constexpr int32_t kInvalidClassString = static_cast<int32_t>(0x800401F3U);

    std::map<Text, std::function<ObjectRef()>> makers;
    std::vector<Text> created;  // ProgIDs asked for, in order

    ObjectRef CreateObject(TextView progId) override {
        created.emplace_back(progId);
        const auto it = makers.find(Text(progId));
        if (it == makers.end()) throw AppError(kInvalidClassString, u"Invalid class string");
        return it->second();
    }
};

}  // namespace fw
