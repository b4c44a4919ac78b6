#pragma once
// The directory the fixture describes, as plain data: one vector per kind of
// object in collection order, and hash indexes by identifier and by alias.
// Objects are never added after loading, so indexes into the vectors stay
// valid; a next state only marks objects removed.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Values.h"

namespace standin {

enum class DirKind : uint8_t {
    Subscriber,
    CallHandler,
    ClassOfService,
    DistributionList,
    LocalServer
};

struct ObjectAddress {
    DirKind kind;
    uint32_t index;
};

inline constexpr int32_t kNone = -1;

struct Record {
    std::string ref;  // the fixture's name for the object, unique within its kind
    TagList tags;
    bool removed = false;
};

struct SubscriberRecord : Record {
    int32_t classOfService = kNone;  // index into classes
    int32_t callHandler = kNone;     // index into callHandlers
    bool hasDevice = true;           // its message-waiting device
    TagList device;                  // committed device settings
    TagList devicePending;           // "Set" values waiting for "Commit"
};

struct CallHandlerRecord : Record {
    int32_t owner = kNone;  // index into subscribers
};

struct ListMember {
    bool isList;  // a nested distribution list rather than a subscriber
    uint32_t index;
};

struct DistributionListRecord : Record {
    std::vector<ListMember> members;
};

struct Directory {
    std::vector<SubscriberRecord> subscribers;
    std::vector<CallHandlerRecord> callHandlers;
    std::vector<Record> classes;
    std::vector<DistributionListRecord> lists;
    Record localServer;
    int32_t serverState = 32;

    // Keys: identifier bytes as a string; aliases folded to one case.
    std::unordered_map<std::string, ObjectAddress> byId;
    std::unordered_map<fw::Text, std::vector<uint32_t>> subscribersByAlias;
    std::unordered_map<fw::Text, std::vector<uint32_t>> classesByAlias;
    std::unordered_map<fw::Text, std::vector<uint32_t>> listsByAlias;

    Record& At(ObjectAddress a);
    const Record& At(ObjectAddress a) const;
    // A live object by identifier or none.
    std::optional<ObjectAddress> FindById(const fw::Bytes& id) const;
};

inline std::string IdKey(const fw::Bytes& id) {
    return std::string(id.begin(), id.end());
}

}  // namespace standin
