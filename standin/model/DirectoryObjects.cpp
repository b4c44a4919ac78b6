// The directory's own objects (subscribers, call handlers, classes of
// service, distribution lists, the local server), their property views, the
// member cursor of a list and the message-waiting chain of a subscriber.
#include "Objects.h"
#include "Tags.h"

namespace standin {
namespace {

// An object reference that is null, which is how the members here answer "no such object". It
// differs from the empty Variant that Set returns.
fw::Variant None() {
    return fw::Variant(fw::ObjectRef());
}

Kind KindFor(DirKind k) {
    switch (k) {
        case DirKind::Subscriber:
            return Kind::Subscriber;
        case DirKind::CallHandler:
            return Kind::CallHandler;
        case DirKind::ClassOfService:
            return Kind::ClassOfService;
        case DirKind::DistributionList:
            return Kind::DistributionList;
        case DirKind::LocalServer:
            return Kind::LocalServer;
    }
    return Kind::Subscriber;
}

// A tag the list lacks raises an error; it is not answered with an empty value.
fw::Variant ReadTag(const TagList& tags, const fw::Arg& a) {
    const fw::Variant* v = tags.Find(TagArg(a));
    if (!v) throw fw::AppError(fw::kErrPropertyNotFound, u"Property not found");
    return *v;
}

// Refresh(output): rereads the object; the directory here never changes
// behind the caller's back, so it only answers 0 in the output argument.
fw::Variant Refresh(std::span<fw::Arg> args) {
    // The output argument may be left out or passed by value, and then only the return value
    // carries the 0.
    if (!args.empty() && args[0].byRef) args[0].value = fw::Variant(int32_t{0});
    return fw::Variant(int32_t{0});
}

// Declared ahead because PropertyView holds a pointer to it, while DirObject in turn creates
// PropertyView. The view's method bodies follow once DirObject is complete.
class DirObject;

// The PropertyAccess view a directory object's "Properties" gives: Get and
// Refresh of the object itself, under the object's kind for fault rules.
class PropertyView final : public Node {
public:
    PropertyView(std::shared_ptr<Core> core, std::shared_ptr<DirObject> owner);
    Kind GetKind() const override { return Kind::PropertyAccess; }
    const Record* Self() const override;

protected:
    Kind RuleKind() const override;
    bool Gone() const override;
    fw::Variant Invoke(size_t member, std::span<fw::Arg> args, CallScope& scope) override;

private:
    // Shared ownership keeps the object alive for the view even after the client has released the
    // object itself.
    std::shared_ptr<DirObject> owner_;
};

// An object known by its address in the directory; tags and the removed flag are read from the
// record at each call, so a state switch shows at once in objects handed out earlier. Instances
// must be owned by a shared_ptr, as MakeDirectoryObject ensures, because member 2 calls
// shared_from_this.
class DirObject : public Node, public std::enable_shared_from_this<DirObject> {
public:
    DirObject(std::shared_ptr<Core> core, ObjectAddress a) : Node(std::move(core)), at_(a) {}
    Kind GetKind() const override { return KindFor(at_.kind); }
    const Record* Self() const override { return &core_->dir.At(at_); }
    bool Gone() const override { return core_->dir.At(at_).removed; }

    // Members 0 to 2 of every directory object.
    fw::Variant Common(size_t member, std::span<fw::Arg> args) {
        switch (member) {
            case 0:
                return ReadTag(core_->dir.At(at_).tags, args[0]);
            case 1:
                return Refresh(args);
            default:
                return fw::Variant(
                    fw::ObjectRef(std::make_shared<PropertyView>(core_, shared_from_this())));
        }
    }

protected:
    fw::Variant Invoke(size_t member, std::span<fw::Arg> args, CallScope&) override {
        // Numbers 0 to 2 are shared by all directory objects, so a derived class's own members
        // start at 3.
        if (member <= 2) return Common(member, args);
        return Own(member, args);
    }
    // Classes of service and the local server are plain DirObjects and end here with an empty
    // result.
    virtual fw::Variant Own(size_t, std::span<fw::Arg>) { return {}; }

    ObjectAddress at_;
};

PropertyView::PropertyView(std::shared_ptr<Core> core, std::shared_ptr<DirObject> owner)
    : Node(std::move(core)), owner_(std::move(owner)) {}
const Record* PropertyView::Self() const {
    return owner_->Self();
}
Kind PropertyView::RuleKind() const {
    return owner_->GetKind();
}
bool PropertyView::Gone() const {
    return owner_->Self()->removed;
}
fw::Variant PropertyView::Invoke(size_t member, std::span<fw::Arg> args, CallScope&) {
    // The view's Get and Refresh carry the same numbers, 0 and 1, as the owner's, so the call
    // passes through unchanged.
    return owner_->Common(member, args);
}

class SubscriberNode final : public DirObject {
public:
    using DirObject::DirObject;

protected:
    fw::Variant Own(size_t member, std::span<fw::Arg>) override {
        const auto& s = core_->dir.subscribers[at_.index];
        switch (member) {
            case 3:  // ClassOfService
                return Link(DirKind::ClassOfService, s.classOfService);
            case 4:  // CallHandler
                return Link(DirKind::CallHandler, s.callHandler);
            default:  // MessageWaiting
                return fw::Variant(MakeMessageWaiting(core_, at_.index));
        }
    }

private:
    // kNone has to be ruled out before the cast, which would turn -1 into 4294967295 and index far
    // outside the vector. A removed target is answered like a missing one, so clients are not led
    // to it.
    fw::Variant Link(DirKind kind, int32_t index) {
        if (index == kNone) return None();
        const ObjectAddress a{kind, static_cast<uint32_t>(index)};
        if (core_->dir.At(a).removed) return None();
        return fw::Variant(MakeDirectoryObject(core_, a));
    }
};

class CallHandlerNode final : public DirObject {
public:
    using DirObject::DirObject;

protected:
    fw::Variant Own(size_t, std::span<fw::Arg>) override {  // Owner
        // The same two checks as in SubscriberNode::Link, in the same order: the index is used
        // only once it is known not to be kNone.
        const int32_t owner = core_->dir.callHandlers[at_.index].owner;
        if (owner == kNone || core_->dir.subscribers[static_cast<size_t>(owner)].removed)
            return None();
        return fw::Variant(MakeDirectoryObject(
            core_, ObjectAddress{DirKind::Subscriber, static_cast<uint32_t>(owner)}));
    }
};

class DistributionListNode final : public DirObject {
public:
    using DirObject::DirObject;

protected:
    fw::Variant Own(size_t, std::span<fw::Arg>) override {  // Members
        return fw::Variant(MakeDistributionListMembers(core_, at_.index));
    }
};

// The index means nothing without the flag: {true, 2} is lists[2], {false, 2} is subscribers[2].
ObjectAddress AddressOf(const ListMember& m) {
    return ObjectAddress{m.isList ? DirKind::DistributionList : DirKind::Subscriber, m.index};
}

// One entry of a list. Its record, and so its tags and its removed flag, is that of the subscriber
// or nested list it points to, not that of the list containing it.
class ListMemberNode final : public Node {
public:
    ListMemberNode(std::shared_ptr<Core> core, ListMember m) : Node(std::move(core)), m_(m) {}
    Kind GetKind() const override { return Kind::DistributionListMember; }
    const Record* Self() const override { return &core_->dir.At(AddressOf(m_)); }

protected:
    bool Gone() const override { return Self()->removed; }
    fw::Variant Invoke(size_t member, std::span<fw::Arg> args, CallScope&) override {
        switch (member) {
            case 0:  // Subscriber: none when the member is a list
                // Exactly one of members 0 and 1 gives an object for any entry, so a client can
                // tell the two sorts apart by which one is none.
                return m_.isList ? None() : fw::Variant(MakeDirectoryObject(core_, AddressOf(m_)));
            case 1:  // DistributionList: none when the member is a subscriber
                return m_.isList ? fw::Variant(MakeDirectoryObject(core_, AddressOf(m_))) : None();
            default:
                return ReadTag(Self()->tags, args[0]);
        }
    }

private:
    ListMember m_;
};

// First/Next walk the list's members in order, passing over removed ones.
class ListMembersNode final : public Node {
public:
    ListMembersNode(std::shared_ptr<Core> core, uint32_t list)
        : Node(std::move(core)), list_(list) {}
    Kind GetKind() const override { return Kind::DistributionListMembers; }
    const Record* Self() const override { return &core_->dir.lists[list_]; }

protected:
    bool Gone() const override { return Self()->removed; }
    fw::Variant Invoke(size_t member, std::span<fw::Arg>, CallScope&) override {
        const auto& members = core_->dir.lists[list_].members;
        if (member == 2) {  // Count
            int32_t n = 0;
            // Counts live entries only, so it agrees with the number of objects a full walk gives
            // when nothing is removed meanwhile.
            for (const auto& m : members) n += core_->dir.At(AddressOf(m)).removed ? 0 : 1;
            return fw::Variant(n);
        }
        // First only rewinds and then shares the code of Next. With A, a removed B, and C, First
        // gives A and leaves the position at 1, Next skips B, gives C and leaves it at 3, and the
        // following Next gives none.
        if (member == 0) pos_ = 0;  // First
        while (pos_ < members.size() && core_->dir.At(AddressOf(members[pos_])).removed) ++pos_;
        // The position stays at the end, so Next goes on answering none until First rewinds it.
        // This test must also come before the element access below.
        if (pos_ >= members.size()) return None();
        return fw::Variant(fw::ObjectRef(std::make_shared<ListMemberNode>(core_, members[pos_++])));
    }

private:
    uint32_t list_;
    // The cursor belongs to this node, and each "Members" call makes a new node, so two walks of
    // one list do not disturb each other. Next without a First starts at the beginning.
    size_t pos_ = 0;
};

// The subscriber's message-waiting chain: MessageWaiting -> Devices -> Item.
class SubscriberPart : public Node {
public:
    // Each link of the chain holds just the subscriber's index and uses the subscriber's record as
    // its own, so removing the subscriber makes the whole chain count as gone.
    SubscriberPart(std::shared_ptr<Core> core, uint32_t s) : Node(std::move(core)), sub_(s) {}
    const Record* Self() const override { return &core_->dir.subscribers[sub_]; }

protected:
    bool Gone() const override { return Self()->removed; }
    SubscriberRecord& Sub() { return core_->dir.subscribers[sub_]; }
    uint32_t sub_;
};

// Settings live in the subscriber's record and not in this node. Two device objects of one
// subscriber therefore see each other's pending writes, and a Commit through either one commits
// them all.
class DeviceNode final : public SubscriberPart {
public:
    using SubscriberPart::SubscriberPart;
    Kind GetKind() const override { return Kind::MessageWaitingDevice; }

protected:
    fw::Variant Invoke(size_t member, std::span<fw::Arg> args, CallScope& scope) override {
        auto& s = Sub();
        if (member == 0) {  // Get: a pending write shows before its commit
            const uint32_t tag = TagArg(args[0]);
            // Pending values are searched first, then the committed ones; a tag found in neither
            // raises "Property not found".
            if (const fw::Variant* v = s.devicePending.Find(tag)) return *v;
            return ReadTag(s.device, args[0]);
        }
        if (member == 1) {  // Set(tag, value), stored in the tag's own type
            const uint32_t tag = TagArg(args[0]);
            // Converted before it is stored, so a value that does not fit the tag's type raises
            // and leaves the pending list as it was.
            auto value = CoerceToTagType(tag, args[1].value);
            if (!value) ThrowTypeMismatch();
            s.devicePending.Put(tag, std::move(*value));
            return {};
        }
        // Commit(output): pending writes become the device's settings.
        nlohmann::ordered_json committed = nlohmann::ordered_json::object();
        // Applies each pending value and notes it for the call's scope under the tag's name. The
        // committed settings that have no pending value are left alone.
        for (const auto& item : s.devicePending.Items()) {
            committed[TagName(item.tag)] = ValueToJson(item.value);
            s.device.Put(item.tag, item.value);
        }
        // Taken before the list is emptied on the next line, or it would come out as 0.
        const auto count = static_cast<int32_t>(s.devicePending.Items().size());
        s.devicePending = TagList();
        scope.extra["committed"] = std::move(committed);
        // The count goes to the output argument, while the return value is 0 regardless: after Set
        // on two different tags, Commit puts 2 in the argument and returns 0. With nothing pending
        // it puts 0 there.
        if (!args.empty() && args[0].byRef) args[0].value = fw::Variant(count);
        return fw::Variant(int32_t{0});
    }
    // Adds the tag's name to the call's scope for Set alone. A bad tag is swallowed here so that
    // describing the call does not fail; Invoke converts the same argument itself and raises the
    // error.
    void DescribeArgs(size_t member, std::span<const fw::Arg> args, CallScope& scope) const override {
        if (member != 1 || args.empty()) return;
        try {
            scope.extra["tag"] = TagName(TagArg(args[0]));
        } catch (const fw::AppError&) {
            // Not a number: the arguments themselves show what came.
        }
    }
};

class DevicesNode final : public SubscriberPart {
public:
    using SubscriberPart::SubscriberPart;
    Kind GetKind() const override { return Kind::MessageWaitingDevices; }

protected:
    fw::Variant Invoke(size_t member, std::span<fw::Arg> args, CallScope&) override {
        const bool has = Sub().hasDevice;
        if (member == 1) return fw::Variant(int32_t{has ? 1 : 0});  // Count
        // Item() or Item(index): the one device, by index 0 or 1 alike.
        if (!args.empty() && !args[0].value.IsEmpty()) {
            const int32_t i = NumberArg(args[0]);
            // Without a device any index is invalid, so Item(0) raises where a plain Item()
            // answers none. With one, Item(0) and Item(1) give the same device and Item(2) raises.
            if (!has || (i != 0 && i != 1)) throw fw::AppError(kDispBadIndex, u"Invalid index");
        }
        if (!has) return None();
        // A new node each time is enough, since the pending and committed settings are kept in the
        // record.
        return fw::Variant(fw::ObjectRef(std::make_shared<DeviceNode>(core_, sub_)));
    }
};

class MessageWaitingNode final : public SubscriberPart {
public:
    using SubscriberPart::SubscriberPart;
    Kind GetKind() const override { return Kind::MessageWaiting; }

protected:
    fw::Variant Invoke(size_t, std::span<fw::Arg>, CallScope&) override {  // Devices
        return fw::Variant(fw::ObjectRef(std::make_shared<DevicesNode>(core_, sub_)));
    }
};

}  // namespace

// Picks the class that implements the kind's own members. The index must be valid and the removed
// flag is not looked at, so a caller that should hide removed objects has to check first, as Link
// and the call handler's owner do.
fw::ObjectRef MakeDirectoryObject(const std::shared_ptr<Core>& core, ObjectAddress a) {
    switch (a.kind) {
        case DirKind::Subscriber:
            return std::make_shared<SubscriberNode>(core, a);
        case DirKind::CallHandler:
            return std::make_shared<CallHandlerNode>(core, a);
        case DirKind::DistributionList:
            return std::make_shared<DistributionListNode>(core, a);
        case DirKind::ClassOfService:
        case DirKind::LocalServer:
            return std::make_shared<DirObject>(core, a);
    }
    // Reached only by a kind outside the enumeration, since the switch covers every named one.
    return nullptr;
}

// Starts a new walk at the first member; the list index must be valid, as it is not checked.
fw::ObjectRef MakeDistributionListMembers(const std::shared_ptr<Core>& core, uint32_t list) {
    return std::make_shared<ListMembersNode>(core, list);
}

// Makes only the head of the chain; the devices collection and the device are created when a
// client asks for them.
fw::ObjectRef MakeMessageWaiting(const std::shared_ptr<Core>& core, uint32_t subscriber) {
    return std::make_shared<MessageWaitingNode>(core, subscriber);
}

}  // namespace standin
