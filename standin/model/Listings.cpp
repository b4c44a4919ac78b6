// The collections of the directory root, their enumerators and the searches
// by alias. Enumerators walk the directory's own vectors in fixture order;
// objects removed by a next state are passed over.
#include "Objects.h"

namespace standin {
namespace {

fw::Variant None() {
    return fw::Variant(fw::ObjectRef());
}

size_t SizeOf(const Directory& d, DirKind k) {
    switch (k) {
        case DirKind::Subscriber:
            return d.subscribers.size();
        case DirKind::CallHandler:
            return d.callHandlers.size();
        case DirKind::ClassOfService:
            return d.classes.size();
        case DirKind::DistributionList:
            return d.lists.size();
        case DirKind::LocalServer:
            return 1;
    }
    return 0;
}

Kind EnumeratorKind(DirKind k) {
    switch (k) {
        case DirKind::CallHandler:
            return Kind::CallHandlerEnumerator;
        case DirKind::ClassOfService:
            return Kind::ClassOfServiceEnumerator;
        case DirKind::DistributionList:
            return Kind::DistributionListEnumerator;
        default:
            return Kind::SubscriberEnumerator;
    }
}

Kind SearchKind(DirKind k) {
    switch (k) {
        case DirKind::ClassOfService:
            return Kind::ClassOfServiceSearch;
        case DirKind::DistributionList:
            return Kind::DistributionListSearch;
        default:
            return Kind::SubscriberSearch;
    }
}

Kind CollectionKind(DirKind k) {
    switch (k) {
        case DirKind::CallHandler:
            return Kind::CallHandlerCollection;
        case DirKind::ClassOfService:
            return Kind::ClassOfServiceCollection;
        case DirKind::DistributionList:
            return Kind::DistributionListCollection;
        default:
            return Kind::SubscriberCollection;
    }
}

// One condition of Restrict: keep the objects whose tag holds the value.
struct Restriction {
    uint32_t tag;
    fw::Variant value;
};

constexpr int32_t kRestrictEqual = 1;

class EnumeratorNode final : public Node {
public:
    EnumeratorNode(std::shared_ptr<Core> core, DirKind k) : Node(std::move(core)), k_(k) {}
    Kind GetKind() const override { return EnumeratorKind(k_); }

protected:
    fw::Variant Invoke(size_t member, std::span<fw::Arg> args, CallScope&) override {
        const size_t size = SizeOf(core_->dir, k_);
        switch (member) {
            case 0:  // Next
                while (pos_ < size) {
                    const auto i = static_cast<uint32_t>(pos_++);
                    if (Keeps(i)) return fw::Variant(MakeDirectoryObject(core_, {k_, i}));
                }
                return None();
            case 1: {  // Count
                int32_t n = 0;
                for (uint32_t i = 0; i < size; ++i) n += Keeps(i) ? 1 : 0;
                return fw::Variant(n);
            }
            case 2: {  // Item(index), counted from 1 like the tool's collections
                const int32_t want = NumberArg(args[0]);
                int32_t n = 0;
                for (uint32_t i = 0; i < size && want >= 1; ++i)
                    if (Keeps(i) && ++n == want)
                        return fw::Variant(MakeDirectoryObject(core_, {k_, i}));
                throw fw::AppError(kDispBadIndex, u"Invalid index");
            }
            case 3:  // Reset
                pos_ = 0;
                return {};
            default: {  // Restrict(tag, operator, value); conditions add up; the walk restarts
                const uint32_t tag = TagArg(args[0]);
                if (NumberArg(args[1]) != kRestrictEqual)
                    throw fw::AppError(kErrInvalidArg, u"Unsupported restriction operator");
                restrictions_.push_back(Restriction{tag, args[2].value});
                pos_ = 0;
                return {};
            }
        }
    }

private:
    bool Keeps(uint32_t i) const {
        const Record& r = core_->dir.At({k_, i});
        if (r.removed) return false;
        for (const auto& c : restrictions_) {
            const fw::Variant* v = r.tags.Find(c.tag);
            if (!v || !SameValue(*v, c.value)) return false;
        }
        return true;
    }

    DirKind k_;
    size_t pos_ = 0;
    std::vector<Restriction> restrictions_;
};

class SearchNode final : public Node {
public:
    SearchNode(std::shared_ptr<Core> core, DirKind k, std::vector<uint32_t> matches)
        : Node(std::move(core)), k_(k), matches_(std::move(matches)) {}
    Kind GetKind() const override { return SearchKind(k_); }

protected:
    fw::Variant Invoke(size_t member, std::span<fw::Arg> args, CallScope&) override {
        switch (member) {
            case 0: {  // Count
                int32_t n = 0;
                for (uint32_t i : matches_) n += Live(i) ? 1 : 0;
                return fw::Variant(n);
            }
            case 1:  // First
                pos_ = 0;
                [[fallthrough]];
            case 2:  // Next
                while (pos_ < matches_.size()) {
                    const uint32_t i = matches_[pos_++];
                    if (Live(i)) return fw::Variant(MakeDirectoryObject(core_, {k_, i}));
                }
                return None();
            default: {  // Item(index), from 1
                const int32_t want = NumberArg(args[0]);
                int32_t n = 0;
                for (uint32_t i : matches_)
                    if (want >= 1 && Live(i) && ++n == want)
                        return fw::Variant(MakeDirectoryObject(core_, {k_, i}));
                throw fw::AppError(kDispBadIndex, u"Invalid index");
            }
        }
    }

private:
    bool Live(uint32_t i) const { return !core_->dir.At({k_, i}).removed; }

    DirKind k_;
    std::vector<uint32_t> matches_;
    size_t pos_ = 0;
};

class CollectionNode final : public Node {
public:
    CollectionNode(std::shared_ptr<Core> core, DirKind k) : Node(std::move(core)), k_(k) {}
    Kind GetKind() const override { return CollectionKind(k_); }

protected:
    fw::Variant Invoke(size_t member, std::span<fw::Arg> args, CallScope&) override {
        switch (member) {
            case 0:  // Items
                return fw::Variant(fw::ObjectRef(std::make_shared<EnumeratorNode>(core_, k_)));
            case 1: {  // Count
                const size_t size = SizeOf(core_->dir, k_);
                int32_t n = 0;
                for (uint32_t i = 0; i < size; ++i) n += core_->dir.At({k_, i}).removed ? 0 : 1;
                return fw::Variant(n);
            }
            default: {  // Find / FindByAlias (alias), any letter case
                const auto& index = k_ == DirKind::ClassOfService ? core_->dir.classesByAlias
                                    : k_ == DirKind::DistributionList
                                        ? core_->dir.listsByAlias
                                        : core_->dir.subscribersByAlias;
                std::vector<uint32_t> matches;
                if (auto it = index.find(fw::FoldCase(TextArg(args[0]))); it != index.end())
                    matches = it->second;
                return fw::Variant(
                    fw::ObjectRef(std::make_shared<SearchNode>(core_, k_, std::move(matches))));
            }
        }
    }

private:
    DirKind k_;
};

}  // namespace

fw::ObjectRef MakeCollection(const std::shared_ptr<Core>& core, DirKind kind) {
    return std::make_shared<CollectionNode>(core, kind);
}

}  // namespace standin
