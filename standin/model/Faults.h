#pragma once
// Injected failures: rules that make a member of one object, or of every
// object of a kind, raise a given error number and description, always or on
// the n-th matching call only.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LateObject.h"

namespace standin {

struct Fault {
    std::string name;                // lets a next state disarm it; may be empty
    std::string kind;                // "Subscriber", ... or "*"
    std::string member;              // "Get", ... or "*"
    std::optional<std::string> ref;  // the object concerned (see Objects.h)
    std::optional<fw::Bytes> id;     // first argument equals these bytes
    std::optional<fw::Text> alias;   // first argument (a search's own alias) equals this, any case
    std::optional<uint32_t> tag;     // first argument is this tag
    uint32_t nth = 0;                // 0: every matching call; n: the n-th only
    uint32_t item = 0;               // _NewEnum only: its walk fails at this item (from 1)
    int32_t number = 0;
    fw::Text description;
    uint32_t seen = 0;  // matching calls so far
};

// A failure a walk made by _NewEnum carries: fetching its item-th item fails
// once.
struct ItemFailure {
    uint32_t item;
    int32_t number;
    fw::Text description;
};

class FaultTable {
public:
    void Arm(Fault fault);  // a named fault replaces an armed one of that name
    bool Disarm(std::string_view name);
    void Clear() { faults_.clear(); }
    bool Empty() const { return faults_.empty(); }

    // Counts the call against every matching rule and raises the AppError of
    // the first rule that fires. A firing rule with an item does not fail the
    // call: the first such is returned for the walk the call makes.
    // searchAlias: on a search's members, the alias it was made for, which a
    // rule's alias then matches in place of the first argument.
    std::optional<ItemFailure> Check(std::string_view kind, std::string_view member,
                                     const std::string* ref, const fw::Text* searchAlias,
                                     std::span<const fw::Arg> args);

private:
    std::vector<Fault> faults_;
};

}  // namespace standin
