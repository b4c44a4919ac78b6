// The collections of the directory root, their enumerators and the searches
// by alias. Enumerators walk the directory's own vectors in fixture order;
// objects removed by a next state are passed over.
#include <optional>

#include "Objects.h"

namespace standin {
namespace {

// The answer when a walk has nothing left: a Variant that holds an empty object reference, rather
// than an empty Variant.
fw::Variant None() {
    return fw::Variant(fw::ObjectRef());
}

// The number of positions, removed objects included. Use it as the bound of a loop, not as a count
// to report.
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

// What an enumerator or a search walks: every object of a kind, or a
// search's matches, less removed objects and those a restriction drops.
struct Selection {
    // Without matches of its own, a selection with all set follows the directory's vector
    // directly.
    DirKind kind;
    bool all = true;                // every object of the kind (an enumerator)
    // Positions in the kind's vector, not copies of the objects, so one removed after the search
    // is still recognised by its flag and passed over.
    std::vector<uint32_t> matches = {};  // else these (a search), in order
    std::vector<Restriction> restrictions = {};

    size_t Size(const Directory& d) const { return all ? SizeOf(d, kind) : matches.size(); }

    // The object at a position, if the selection keeps it.
    std::optional<ObjectAddress> At(const Directory& d, size_t pos) const {
        // pos must be below Size. The address always holds the position in the directory, which
        // for a search differs from the position among its matches.
        const ObjectAddress a{kind, all ? static_cast<uint32_t>(pos) : matches[pos]};
        const Record& r = d.At(a);
        if (r.removed) return std::nullopt;
        for (const auto& c : restrictions) {
            // All conditions must hold, and an object that lacks the tag fails just like one with
            // another value.
            const fw::Variant* v = r.tags.Find(c.tag);
            if (!v || !SameValue(*v, c.value)) return std::nullopt;
        }
        return a;
    }

    // The next kept object from pos on; pos ends past it.
    std::optional<ObjectAddress> Next(const Directory& d, size_t& pos) const {
        // pos moves on before the result is looked at, so it ends one past the object returned.
        // With the second of three objects removed, a walk from 0 returns object 0 and leaves pos
        // at 1, then returns object 2 and leaves 3, then nothing.
        while (pos < Size(d))
            if (auto a = At(d, pos++)) return a;
        return std::nullopt;
    }

    // Walks with a position of its own, so the caller's place is untouched and the number reflects
    // removals and restrictions as they stand now.
    int32_t Count(const Directory& d) const {
        int32_t n = 0;
        for (size_t pos = 0; Next(d, pos);) ++n;
        return n;
    }

    // Item(index), counted from 1 like the tool's collections.
    ObjectAddress Nth(const Directory& d, int32_t want) const {
        // Counts kept objects only: with the second of three removed, index 2 is the third object
        // and index 3 raises the error. Zero and negative indexes never enter the loop and raise
        // it too. Each call searches from the start.
        size_t pos = 0;
        for (int32_t n = 1; n <= want; ++n) {
            const auto a = Next(d, pos);
            if (!a) break;
            if (n == want) return *a;
        }
        throw fw::AppError(kDispBadIndex, u"Invalid index");
    }
};

// The walk _NewEnum gives: a copy of the selection with a position of its own.
class SelectionWalk final : public Walk {
public:
    SelectionWalk(std::shared_ptr<Core> core, Selection selection,
                  std::optional<ItemFailure> failure)
        : core_(std::move(core)), selection_(std::move(selection)), failure_(std::move(failure)) {}

    bool Next(fw::Variant& item) override {
        // Held until the object has been made, so MakeDirectoryObject must not take this lock
        // again; a std::mutex cannot be locked twice by one thread.
        std::lock_guard<std::mutex> hold(core_->lock);
        // Tries the step on a copy; pos_ takes it over only once an item is really given.
        size_t pos = pos_;
        const auto a = selection_.Next(core_->dir, pos);
        if (!a) return false;
        // Items count from 1, so a failure for item 3 comes after two have been given. It is
        // raised only if there is an object to give at that point; one numbered past the end never
        // shows.
        if (failure_ && failure_->item == given_ + 1) {
            // Fails once; the walk stays where it was.
            const ItemFailure f = std::move(*failure_);
            // Cleared before the throw so that the next call gives the item. The number and text
            // were moved out first because this destroys them.
            failure_.reset();
            throw fw::AppError(f.number, f.description);
        }
        pos_ = pos;
        ++given_;
        item = fw::Variant(MakeDirectoryObject(core_, *a));
        return true;
    }

    void Reset() override {
        std::lock_guard<std::mutex> hold(core_->lock);
        // Goes back to the first object, but a failure already raised does not come back.
        pos_ = 0;
        given_ = 0;
    }

    std::unique_ptr<Walk> Clone() const override {
        // Keeps the position from moving halfway through the copy. The clone gets the position,
        // the item count and a failure still pending, and from then on both go their own way.
        std::lock_guard<std::mutex> hold(core_->lock);
        return std::make_unique<SelectionWalk>(*this);
    }

private:
    std::shared_ptr<Core> core_;
    Selection selection_;
    std::optional<ItemFailure> failure_;
    size_t pos_ = 0;
    // Counts items given, whereas pos_ also counts those passed over, so the two drift apart once
    // an object is skipped.
    uint32_t given_ = 0;
};

// What enumerators and searches share: Next over the selection, Count, Item
// and the walk of _NewEnum.
class ListingNode : public Node {
public:
    ListingNode(std::shared_ptr<Core> core, Selection selection)
        : Node(std::move(core)), selection_(std::move(selection)) {}

protected:
    fw::Variant NextObject() {
        // Moves the node's own position, which is separate from that of any walk. At the end it
        // stays there, and further calls keep answering None.
        const auto a = selection_.Next(core_->dir, pos_);
        return a ? fw::Variant(MakeDirectoryObject(core_, *a)) : None();
    }
    fw::Variant Count() const { return fw::Variant(selection_.Count(core_->dir)); }
    fw::Variant Item(const fw::Arg& index) const {
        // Searches from the start and leaves pos_ alone, so Item can be mixed with Next.
        return fw::Variant(MakeDirectoryObject(core_, selection_.Nth(core_->dir, NumberArg(index))));
    }
    std::unique_ptr<Walk> MakeWalk(std::optional<ItemFailure> failure) override {
        // The walk copies the selection with the restrictions set so far and starts at the first
        // object. A later Restrict on this node does not reach it, but removals do, since the
        // directory is shared.
        return std::make_unique<SelectionWalk>(core_, selection_, std::move(failure));
    }

    Selection selection_;
    size_t pos_ = 0;
};

class EnumeratorNode final : public ListingNode {
public:
    EnumeratorNode(std::shared_ptr<Core> core, DirKind k)
        : ListingNode(std::move(core), Selection{.kind = k}) {}
    Kind GetKind() const override { return EnumeratorKind(selection_.kind); }

protected:
    fw::Variant Invoke(size_t member, std::span<fw::Arg> args, CallScope&) override {
        switch (member) {
            case 0:
                return NextObject();
            case 1:
                return Count();
            case 2:
                return Item(args[0]);
            case 3:  // Reset
                pos_ = 0;
                return {};
            default: {  // Restrict(tag, operator, value); conditions add up; the walk restarts
                const uint32_t tag = TagArg(args[0]);
                // Checked before the condition is stored, so a refused operator leaves both the
                // selection and the position as they were.
                if (NumberArg(args[1]) != kRestrictEqual)
                    throw fw::AppError(kErrInvalidArg, u"Unsupported restriction operator");
                selection_.restrictions.push_back(Restriction{tag, args[2].value});
                pos_ = 0;
                return {};
            }
        }
    }
};

class SearchNode final : public ListingNode {
public:
    // Setting all to false matters most when matches is empty: the search then finds nothing
    // instead of running over the whole directory.
    SearchNode(std::shared_ptr<Core> core, DirKind k, fw::Text alias,
               std::vector<uint32_t> matches)
        : ListingNode(std::move(core),
                      Selection{.kind = k, .all = false, .matches = std::move(matches)}),
          alias_(std::move(alias)) {}
    Kind GetKind() const override { return SearchKind(selection_.kind); }

protected:
    const fw::Text* SearchAlias() const override { return &alias_; }
    fw::Variant Invoke(size_t member, std::span<fw::Arg> args, CallScope&) override {
        switch (member) {
            case 0:
                return Count();
            case 1:  // First
                pos_ = 0;
                return NextObject();
            case 2:
                // Works without First as well: the position starts at 0, so the first call gives
                // the first match.
                return NextObject();
            default:
                return Item(args[0]);
        }
    }

private:
    fw::Text alias_;
};

// Holds no position itself: Items and Find hand out a new node each time, so two clients walking
// the same collection do not disturb each other.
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
                // Counts here directly, with no restrictions to apply; removed objects still
                // occupy their positions.
                for (uint32_t i = 0; i < size; ++i) n += core_->dir.At({k_, i}).removed ? 0 : 1;
                return fw::Variant(n);
            }
            default: {  // Find / FindByAlias (alias), any letter case
                const auto& index = k_ == DirKind::ClassOfService ? core_->dir.classesByAlias
                                    : k_ == DirKind::DistributionList
                                        ? core_->dir.listsByAlias
                                        : core_->dir.subscribersByAlias;
                fw::Text alias = TextArg(args[0]);
                std::vector<uint32_t> matches;
                // The index is searched by the folded alias, while the search node keeps the alias
                // as the caller wrote it. Several objects may share an alias, hence a list, copied
                // out of the index. An unknown alias is no error: the result is a search with
                // Count 0.
                if (auto it = index.find(fw::FoldCase(alias)); it != index.end())
                    matches = it->second;
                return fw::Variant(fw::ObjectRef(std::make_shared<SearchNode>(
                    core_, k_, std::move(alias), std::move(matches))));
            }
        }
    }

private:
    DirKind k_;
};

}  // namespace

// The collection and the nodes it makes share ownership of the core, so the directory lives as
// long as a client holds one of them.
fw::ObjectRef MakeCollection(const std::shared_ptr<Core>& core, DirKind kind) {
    return std::make_shared<CollectionNode>(core, kind);
}

}  // namespace standin
