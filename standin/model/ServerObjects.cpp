// The entry objects: the directory manager and its session and root, the
// server-control object and its notifier component.
#include "Objects.h"

namespace standin {
namespace {

// The member number picks the answer: 0 to 3 give collections, 4 the local server, and the rest
// fall to ObjectById. Concerned and Invoke must agree on number 5 for that member.
class RootNode final : public Node {
public:
    using Node::Node;
    Kind GetKind() const override { return Kind::DirectoryRoot; }

protected:
    // ObjectById concerns the object the identifier names, so fault rules
    // can name it by its ref.
    const Record* Concerned(size_t member, std::span<fw::Arg> args) const override {
        // An unfit argument gives no record here instead of raising, which leaves the proper error
        // to Invoke.
        if (member != 5 || args.empty() || !args[0].value.IsBytes()) return nullptr;
        const auto a = core_->dir.FindById(args[0].value.AsBytes());
        return a ? &core_->dir.At(*a) : nullptr;
    }

    fw::Variant Invoke(size_t member, std::span<fw::Arg> args, CallScope&) override {
        switch (member) {
            case 0:
                return fw::Variant(MakeCollection(core_, DirKind::Subscriber));
            case 1:
                return fw::Variant(MakeCollection(core_, DirKind::CallHandler));
            case 2:
                return fw::Variant(MakeCollection(core_, DirKind::ClassOfService));
            case 3:
                return fw::Variant(MakeCollection(core_, DirKind::DistributionList));
            case 4:
                return fw::Variant(MakeDirectoryObject(core_, {DirKind::LocalServer, 0}));
            default: {  // ObjectById(identifier bytes)
                // Three outcomes for a bad identifier: empty or "" is object not found, a number
                // or other text such as "abc" is a type mismatch, and bytes that match no object
                // are object not found again.
                const fw::Variant& id = args[0].value;
                // No identifier names no object, like an unknown one.
                if (id.IsEmpty() || (id.IsText() && std::get<fw::Text>(id.Raw()).empty()))
                    ThrowObjectNotFound();
                if (!id.IsBytes()) ThrowTypeMismatch();
                const auto a = core_->dir.FindById(id.AsBytes());
                if (!a) ThrowObjectNotFound();
                return fw::Variant(MakeDirectoryObject(core_, *a));
            }
        }
    }
};

class SessionNode final : public Node {
public:
    using Node::Node;
    Kind GetKind() const override { return Kind::DirectorySession; }

protected:
    fw::Variant Invoke(size_t member, std::span<fw::Arg> args, CallScope&) override {
        if (member == 0) {  // Configure(mode): any number is accepted
            // Called only for its check of the argument; the number itself is dropped and changes
            // nothing later.
            NumberArg(args[0]);
            return {};
        }
        // Each call makes a new root over the same Core, so roots differ as objects but show one
        // directory.
        return fw::Variant(fw::ObjectRef(std::make_shared<RootNode>(core_)));
    }
};

// Initialize must succeed before a session can be had. The flag belongs to this one manager, not
// to the Core, so a second manager has to be initialized on its own.
class ManagerNode final : public Node {
public:
    using Node::Node;
    Kind GetKind() const override { return Kind::DirectoryManager; }

protected:
    fw::Variant Invoke(size_t member, std::span<fw::Arg> args, CallScope&) override {
        if (member == 0) {  // Initialize(empty or an object reference)
            // No argument, empty, null and an object all pass, and the object is not used further.
            // Text or a number raises before the flag is set, so a failed first Initialize still
            // leaves the session refused.
            if (!args.empty() && !args[0].value.IsEmpty() && !args[0].value.IsNull() &&
                !args[0].value.IsObject())
                ThrowTypeMismatch();
            initialized_ = true;
            return {};
        }
        if (!initialized_) throw fw::AppError(kErrUnexpected, u"Initialize has not been called");
        return fw::Variant(fw::ObjectRef(std::make_shared<SessionNode>(core_)));
    }

private:
    bool initialized_ = false;
};

// Logout and Resync take a subscriber of this directory.
class NotifierNode final : public Node {
public:
    using Node::Node;
    Kind GetKind() const override { return Kind::NotifierService; }

protected:
    // The member number is ignored, so either call can be hit by a fault rule that names the
    // object passed in. Any node of the model counts here; whether it is a fitting subscriber is
    // decided in Invoke.
    const Record* Concerned(size_t, std::span<fw::Arg> args) const override {
        if (args.empty() || !args[0].value.IsObject()) return nullptr;
        // Held in a local so that the raw node pointer below stays valid while it is used.
        const fw::ObjectRef obj = args[0].value.AsObject();
        const auto* node = dynamic_cast<const Node*>(obj.get());
        return node ? node->Self() : nullptr;
    }

    fw::Variant Invoke(size_t, std::span<fw::Arg> args, CallScope&) override {
        if (!args[0].value.IsObject()) ThrowTypeMismatch();
        const fw::ObjectRef obj = args[0].value.AsObject();
        const auto* node = dynamic_cast<const Node*>(obj.get());
        // The cast gives null for a null reference or an object from outside the model. The Core
        // comparison is by identity: a subscriber from a second server is refused even if both
        // loaded the same fixture.
        if (!node || node->GetKind() != Kind::Subscriber || node->CoreRef() != core_)
            throw fw::AppError(kErrInvalidArg,
                               u"The argument is not a subscriber of this directory");
        // Checked last, since Self is only meaningful here once the argument is known to be a
        // subscriber. A removed one gives object not found, not an invalid argument.
        if (node->Self()->removed) ThrowObjectNotFound();
        return {};
    }
};

class ServerControlNode final : public Node {
public:
    using Node::Node;
    Kind GetKind() const override { return Kind::ServerControl; }

protected:
    fw::Variant Invoke(size_t member, std::span<fw::Arg> args, CallScope&) override {
        // Read afresh on each call, so a control object made before SwitchState reports the new
        // state afterwards.
        if (member == 0) return fw::Variant(core_->dir.serverState);  // GetState
        // Case does not count: "notifier" and "NOTIFIER" give the component too.
        if (!fw::EqualsNoCase(TextArg(args[0]), u"Notifier"))
            throw fw::AppError(kErrInvalidArg, u"Unknown component");
        return fw::Variant(fw::ObjectRef(std::make_shared<NotifierNode>(core_)));
    }
};

}  // namespace

// Each call gives a separate manager that starts out uninitialized.
fw::ObjectRef MakeDirectoryManager(const std::shared_ptr<Core>& core) {
    return std::make_shared<ManagerNode>(core);
}

fw::ObjectRef MakeServerControl(const std::shared_ptr<Core>& core) {
    return std::make_shared<ServerControlNode>(core);
}

}  // namespace standin
