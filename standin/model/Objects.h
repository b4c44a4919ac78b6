#pragma once
// The late-bound objects the model hands out. Each object is a small handle
// on the shared core (an index into the directory, a cursor position); the
// base class matches member names without regard to case, checks the member's
// argument count, applies fault rules, writes the journal line of a member
// that changes anything, and holds the core's lock for the whole call.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Core.h"
#include "platform/LateObject.h"

namespace standin {

enum class Kind : uint8_t {
    DirectoryManager,
    DirectorySession,
    DirectoryRoot,
    LocalServer,
    PropertyAccess,
    SubscriberCollection,
    CallHandlerCollection,
    ClassOfServiceCollection,
    DistributionListCollection,
    SubscriberEnumerator,
    CallHandlerEnumerator,
    ClassOfServiceEnumerator,
    DistributionListEnumerator,
    SubscriberSearch,
    ClassOfServiceSearch,
    DistributionListSearch,
    Subscriber,
    CallHandler,
    ClassOfService,
    DistributionList,
    DistributionListMembers,
    DistributionListMember,
    MessageWaiting,
    MessageWaitingDevices,
    MessageWaitingDevice,
    ServerControl,
    NotifierService,
    Count_,
};

// Members the fixture's "enumeration" section can switch off.
enum class Offer : uint8_t { Always, IfNext, IfNewEnum };

struct MemberInfo {
    std::string_view name;
    uint8_t minArgs;
    uint8_t maxArgs;
    bool journaled;  // the call changes something (or opens a session): one journal line
    Offer offer = Offer::Always;
};

// DISPID_NEWENUM's name: how clients walk the enumerators and searches.
inline constexpr std::string_view kNewEnum = "_NewEnum";

struct KindInfo {
    std::string_view name;
    std::span<const MemberInfo> members;
};

const KindInfo& InfoOf(Kind kind);
std::optional<Kind> KindByName(std::string_view name);
// The member's index in its kind's table, matched without regard to case.
std::optional<size_t> FindMember(Kind kind, std::string_view name);
std::optional<size_t> FindMember(Kind kind, fw::TextView name);

class Node : public fw::LateObject, public TypedCallee {
public:
    explicit Node(std::shared_ptr<Core> core) : core_(std::move(core)) {}
    fw::Variant Call(fw::TextView member, fw::CallKind kind, std::span<fw::Arg> args) final;
    // types: one per argument, or empty for the values' own (see VarTypes.h).
    fw::Variant CallTyped(fw::TextView member, fw::CallKind kind, std::span<fw::Arg> args,
                          std::span<const uint16_t> types) final;
    // _NewEnum under the same rules as a call of it: null where the kind has
    // none or the fixture switched it off.
    std::unique_ptr<fw::LateEnum> NewEnum() final;
    // Whether the member is there for clients (the fixture may switch some off).
    bool Offers(size_t member) const;

    virtual Kind GetKind() const = 0;
    // The directory object the node stands for or belongs to, if any.
    virtual const Record* Self() const { return nullptr; }
    const std::shared_ptr<Core>& CoreRef() const { return core_; }

protected:
    struct CallScope {
        nlohmann::ordered_json extra;  // added to the journal line
    };
    // The kind fault rules and journal lines name (a property view answers
    // for its owner).
    virtual Kind RuleKind() const { return GetKind(); }
    // The directory object a call concerns: the fault rules' "ref" and the
    // journal line's "alias". Defaults to Self().
    virtual const Record* Concerned(size_t member, std::span<fw::Arg> args) const;
    // True when the object this node belongs to was removed by a next state.
    virtual bool Gone() const { return false; }
    // A search's alias (as Find or FindByAlias was given it), for fault rules.
    virtual const fw::Text* SearchAlias() const { return nullptr; }
    virtual fw::Variant Invoke(size_t member, std::span<fw::Arg> args, CallScope& scope) = 0;
    // What the journal line names from the arguments alone (a Set's tag), so
    // a call that fails before its body runs is journaled as fully as one
    // that succeeds. Must not throw.
    virtual void DescribeArgs(size_t, std::span<const fw::Arg>, CallScope&) const {}
    // The walk _NewEnum gives, for kinds that have the member.
    virtual std::unique_ptr<Walk> MakeWalk(std::optional<ItemFailure>) { return nullptr; }

    std::shared_ptr<Core> core_;

private:
    // What every call goes through: the lock, a removed object, fault rules,
    // the argument count, then body, and the journal line of a journaled member.
    template <class Body>
    auto Guarded(size_t member, std::span<fw::Arg> args, std::span<const uint16_t> types,
                 Body&& body);
};

// The name of the object a node stands for (journal and fault "ref").
const std::string* RefOf(const fw::LateObject& obj);

fw::ObjectRef MakeDirectoryObject(const std::shared_ptr<Core>& core, ObjectAddress a);
fw::ObjectRef MakeDirectoryManager(const std::shared_ptr<Core>& core);
fw::ObjectRef MakeServerControl(const std::shared_ptr<Core>& core);
fw::ObjectRef MakeCollection(const std::shared_ptr<Core>& core, DirKind kind);
fw::ObjectRef MakeDistributionListMembers(const std::shared_ptr<Core>& core, uint32_t list);
fw::ObjectRef MakeMessageWaiting(const std::shared_ptr<Core>& core, uint32_t subscriber);

// Argument readers: a value of the wrong type raises DISP_E_TYPEMISMATCH.
uint32_t TagArg(const fw::Arg& a);
int32_t NumberArg(const fw::Arg& a);
fw::Text TextArg(const fw::Arg& a);
[[noreturn]] void ThrowObjectNotFound();
[[noreturn]] void ThrowTypeMismatch();

}  // namespace standin
