/*
 * Builds the directory, fault table, next states and settings of a Core from a parsed JSON
 * fixture. Loader takes the sections in an order of its own: it first creates the records and sets
 * aside what they say about each other, then turns refs into indices, then gives out identifiers
 * and indexes aliases. Faults and states come after that, since states name objects by ref.
 * Vectors that run parallel to the directory's carry the set-aside data from step to step, some of
 * it as pointers into the JSON. The Core is filled in place, so a load that throws leaves it
 * partly filled.
 */
#include "Fixture.h"

#include <iterator>
#include <unordered_map>

#include "FaultRules.h"
#include "FixtureReading.h"
#include "Identifiers.h"
#include "RegistryBlock.h"
#include "Objects.h"
#include "Tags.h"

namespace standin {
namespace {

using json = nlohmann::json;
using fixture::Array;
using fixture::Bad;
using fixture::Item;
using fixture::RequireObject;
using fixture::StringField;

// A shortcut field that sets one tag: null makes the tag absent.
void SetTag(TagList& tags, uint32_t tag, const json& v, const std::string& where,
            std::string_view field) {
    // Erasing also removes a default put earlier: "inRange": null on a call handler takes away the
    // true that Handler starts with.
    if (v.is_null()) {
        tags.Erase(tag);
        return;
    }
    // Extensions may be written as numbers.
    if (tag::TypeOf(tag) == tag::kTypeText && v.is_number_integer()) {
        // The number's decimal digits become the text, so 1001 gives "1001". JSON numbers can't
        // start with 0, so an extension such as "0100" has to be written as a string.
        tags.Put(tag, fw::Variant(fw::FromUtf8(v.dump())));
        return;
    }
    std::string error;
    fw::Variant value = ValueFromJson(tag, v, &error);
    if (!error.empty()) Bad(where, std::string(field) + ": " + error);
    tags.Put(tag, std::move(value));
}

// Flags of tags a fixture set itself (value or null), so no default replaces them.
struct Given {
    // Set for null too: Identifiers then neither makes an identifier nor puts the object in byId.
    bool id = false;
    // Stops Identifiers from copying the class of service's identifier over this tag.
    bool cosId = false;
};

// Sets tags by number. Callers run it after the named fields, so a tag given here wins over the
// named field for the same tag.
void ApplyTags(TagList& tags, const json& v, const std::string& where, Given* given) {
    if (!v.is_object()) Bad(where, "tags: an object of \"0x...\": value expected");
    for (auto it = v.begin(); it != v.end(); ++it) {
        const auto tag = ParseTagName(it.key());
        if (!tag) Bad(where, "tags: '" + it.key() + "' is not a tag (\"0x3A000008\")");
        SetTag(tags, *tag, it.value(), where, "tags." + it.key());
        // The flag is raised after a null as well, because a fixture that asks for no tag must not
        // get a made one.
        if (*tag == tag::kObjectId) given->id = true;
        if (*tag == tag::kCosId) given->cosId = true;
    }
}

void ApplyId(TagList& tags, const json& v, const std::string& where, Given* given) {
    // Raised before the null test, so that "id": null leaves the object without an identifier for
    // good.
    given->id = true;
    if (v.is_null()) {
        tags.Erase(tag::kObjectId);
        return;
    }
    SetTag(tags, tag::kObjectId, v, where, "id");
}

// What a subscriber says about its call handler. Default means nothing was said, and ResolveLinks
// picks the first handler it owns; None is an explicit null and stops that choice. ByRef waits for
// ResolveLinks, while Inline was already linked by AddInlineHandler.
enum class HandlerLink : uint8_t { Default, None, ByRef, Inline };

// What the subscriber at the same index of dir_.subscribers said about its links, kept until all
// refs are known. The place in where includes the subscriber's ref, for errors raised later.
struct SubscriberPending {
    std::string where;
    Given given;
    const json* cos = nullptr;  // null json: none
    HandlerLink handler = HandlerLink::Default;
    std::string handlerRef;
};

// The owner named by the call handler at the same index of dir_.callHandlers. It can't be looked
// up at once, because handlers are read before subscribers.
struct OwnerPending {
    std::string where;
    const json* owner = nullptr;  // a ref or null; nullptr when not given
};

// Holds the working data of one load. The methods depend on each other's results, so they run only
// in the order Load gives them, and the JSON must outlive the object because several fields point
// into it.
class Loader {
public:
    explicit Loader(Core& core) : core_(core), dir_(core.dir) {}

    void Load(const json& root) {
        if (!root.is_object()) Bad("fixture", "a JSON object expected");
        // The positions matter: the code below picks sections by index, so a new name goes at the
        // end or the indices change with it.
        static constexpr std::string_view kSections[] = {
            "registry",     "server",      "classesOfService", "distributionLists",
            "callHandlers", "subscribers", "faults",           "states",
            "enumeration",  "typeInfo",    "latency"};
        constexpr size_t kCount = std::size(kSections);
        // Sections are only located in this loop. The JSON object yields them in key order,
        // "callHandlers" before "server", which isn't the order they must be read in. A null
        // pointer marks a section that wasn't given.
        const json* sections[kCount] = {};
        for (auto it = root.begin(); it != root.end(); ++it) {
            size_t k = 0;
            while (k < kCount && kSections[k] != it.key()) ++k;
            if (k < kCount) {
                sections[k] = &it.value();
            } else if (it.key() != "comment") {
                Bad("fixture", "unknown section '" + it.key() + "'");
            }
        }
        // The server comes first because subscribers take their default home server identifier
        // from it. Handlers come before subscribers so that those of the callHandlers section fill
        // the front of the vector and inline ones follow.
        Server(sections[1]);
        Classes(sections[2]);
        Lists(sections[3]);
        Handlers(sections[4]);
        Subscribers(sections[5]);
        // Links must be resolved before Identifiers, which copies the identifier of each
        // subscriber's resolved class of service. IndexAliases only needs the final alias tags.
        ResolveLinks();
        Identifiers();
        IndexAliases();
        if (sections[6]) {
            // These rules are armed at once, in fixture order, which decides which of two firing
            // rules wins. A rule's ref is kept as plain text and not looked up among the objects.
            const json& faults = Array(*sections[6], "faults");
            for (size_t i = 0; i < faults.size(); ++i)
                core_.faults.Arm(ReadFault(faults[i], Item("faults", i)));
        }
        // Removals in a state use the ref maps that ResolveLinks filled.
        if (sections[7]) States(*sections[7]);
        if (sections[8]) Enumeration(*sections[8]);
        if (sections[9]) {
            // false: no object publishes type information, so clients look
            // member names up object by object.
            if (!sections[9]->is_boolean()) Bad("typeInfo", "true or false expected");
            core_.typeInfo = sections[9]->get<bool>();
        }
        if (sections[10]) core_.latency = ReadLatency(*sections[10], "latency");
        // Called even without a registry section; it then receives a null pointer.
        core_.registry = ReadRegistryBlock(sections[0]);
    }

    // {"newEnum": false} or {"next": false}: the enumerators and searches
    // offer one way of walking only.
    void Enumeration(const json& s) {
        const std::string where = "enumeration";
        RequireObject(s, where);
        for (auto it = s.begin(); it != s.end(); ++it) {
            // Points at the setting to change, or is null for a comment or an unknown field. A
            // setting the fixture doesn't mention keeps the value the Core came with.
            bool* flag = it.key() == "newEnum" ? &core_.enumeration.newEnum
                         : it.key() == "next"  ? &core_.enumeration.next
                                               : nullptr;
            if (!flag) {
                if (it.key() == "comment") continue;
                Bad(where, "unknown field '" + it.key() + "'");
            }
            if (!it.value().is_boolean()) Bad(where, it.key() + ": true or false expected");
            *flag = it.value().get<bool>();
        }
    }

private:
    void Server(const json* s) {
        // The ref and type are set before the test for a missing section, because the local server
        // is an object in every load and Identifiers makes an identifier from its ref.
        Record& local = dir_.localServer;
        local.ref = "localServer";
        local.tags.Put(tag::kObjectType, fw::Variant(tag::kTypeLocalServer));
        if (!s) return;
        const std::string where = "server";
        RequireObject(*s, where);
        for (auto it = s->begin(); it != s->end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            if (key == "state") {
                const auto n = ParseNumber32(v);
                if (!n) Bad(where, "state: a 32-bit number expected");
                dir_.serverState = static_cast<int32_t>(*n);
            } else if (key == "homeServerId") {
                SetTag(local.tags, tag::kHomeServerId, v, where, key);
            } else if (key == "id") {
                ApplyId(local.tags, v, where, &localGiven_);
            } else if (key == "tags") {
                ApplyTags(local.tags, v, where, &localGiven_);
            } else if (key != "comment") {
                Bad(where, "unknown field '" + key + "'");
            }
        }
    }

    // Fields every directory object has: ref, alias, display name, id, type, tags.
    bool CommonField(Record& r, const std::string& key, const json& v, const std::string& where,
                     Given* given, uint32_t displayNameTag) {
        // Handles one field and tells the caller whether it knew it. Callers try their own fields
        // first and report an unknown field when this returns false.
        if (key == "ref") {
            r.ref = StringField(v, where, key);
        } else if (key == "alias") {
            SetTag(r.tags, tag::kAlias, v, where, key);
        } else if (key == "displayName") {
            // The tag is passed in because classes of service keep their display name under a
            // different tag than the other objects.
            SetTag(r.tags, displayNameTag, v, where, key);
        } else if (key == "id") {
            ApplyId(r.tags, v, where, given);
        } else if (key == "type") {
            SetTag(r.tags, tag::kObjectType, v, where, key);
        } else if (key == "comment") {
        } else {
            return false;
        }
        return true;
    }

    // The ref defaults to the alias; one of them is needed.
    static void DefaultRef(Record& r, const std::string& where) {
        // Must run after the tags are applied, since they can set or erase the alias. An alias
        // "jdoe" without a ref gives the ref "jdoe"; an empty or erased alias without a ref is an
        // error.
        if (!r.ref.empty()) return;
        const fw::Variant* alias = r.tags.Find(tag::kAlias);
        if (!alias || !alias->IsText() || alias->AsText().empty())
            Bad(where, "needs a \"ref\" or an \"alias\"");
        r.ref = fw::ToUtf8(alias->AsText());
    }

    void Classes(const json* s) {
        if (!s) return;
        const json& arr = Array(*s, "classesOfService");
        // Both vectors get their full size at once, so index i means the same class in each and
        // references to elements stay valid through the loop.
        dir_.classes.resize(arr.size());
        classGiven_.resize(arr.size());
        for (size_t i = 0; i < arr.size(); ++i) {
            const std::string where = Item("classesOfService", i);
            RequireObject(arr[i], where);
            Record& r = dir_.classes[i];
            r.tags.Put(tag::kObjectType, fw::Variant(tag::kTypeClassOfService));
            // Kept for after the loop. Fields come in key order, "tags" before "type", so applying
            // them on the spot would let "type" overwrite an object type set by tag.
            const json* tags = nullptr;
            for (auto it = arr[i].begin(); it != arr[i].end(); ++it) {
                if (it.key() == "tags") {
                    tags = &it.value();
                } else if (!CommonField(r, it.key(), it.value(), where, &classGiven_[i],
                                        tag::kCosDisplayName)) {
                    Bad(where, "unknown field '" + it.key() + "'");
                }
            }
            if (tags) ApplyTags(r.tags, *tags, where, &classGiven_[i]);
            DefaultRef(r, where);
        }
    }

    void Lists(const json* s) {
        if (!s) return;
        const json& arr = Array(*s, "distributionLists");
        dir_.lists.resize(arr.size());
        listGiven_.resize(arr.size());
        // A list without "members" keeps a null pointer here, which ResolveLinks skips.
        listMembers_.resize(arr.size());
        for (size_t i = 0; i < arr.size(); ++i) {
            const std::string where = Item("distributionLists", i);
            RequireObject(arr[i], where);
            auto& r = dir_.lists[i];
            r.tags.Put(tag::kObjectType, fw::Variant(tag::kTypeDistributionList));
            const json* tags = nullptr;
            for (auto it = arr[i].begin(); it != arr[i].end(); ++it) {
                if (it.key() == "tags") {
                    tags = &it.value();
                } else if (it.key() == "members") {
                    // Only remembered here, because members name subscribers, which aren't read
                    // yet, and lists that may stand later in this array.
                    listMembers_[i] = &Array(it.value(), where + ".members");
                } else if (!CommonField(r, it.key(), it.value(), where, &listGiven_[i],
                                        tag::kDisplayName)) {
                    Bad(where, "unknown field '" + it.key() + "'");
                }
            }
            if (tags) ApplyTags(r.tags, *tags, where, &listGiven_[i]);
            DefaultRef(r, where);
        }
    }

    // A call handler, from the callHandlers section or inline in a subscriber.
    CallHandlerRecord Handler(const json& o, const std::string& where, Given* given,
                              OwnerPending* owner) {
        // Starts from the defaults, which the fields and then the tags may replace or erase. The
        // DefaultRef step is left to the caller, because an inline handler takes its ref from its
        // subscriber.
        CallHandlerRecord r;
        r.tags.Put(tag::kObjectType, fw::Variant(tag::kTypeCallHandler));
        r.tags.Put(tag::kInExtensionRanges, fw::Variant(true));
        const json* tags = nullptr;
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string& key = it.key();
            if (key == "tags") {
                tags = &it.value();
            } else if (key == "extension") {
                SetTag(r.tags, tag::kExtension, it.value(), where, key);
            } else if (key == "inRange") {
                SetTag(r.tags, tag::kInExtensionRanges, it.value(), where, key);
            } else if (key == "owner") {
                // Only the JSON type is tested here; whether the subscriber exists shows in
                // ResolveLinks. Null is let through as a wish for no owner, which differs from
                // leaving the field out.
                if (!it.value().is_null() && !it.value().is_string())
                    Bad(where, "owner: a subscriber ref or null expected");
                owner->owner = &it.value();
            } else if (!CommonField(r, key, it.value(), where, given, tag::kDisplayName)) {
                Bad(where, "unknown field '" + key + "'");
            }
        }
        if (tags) ApplyTags(r.tags, *tags, where, given);
        owner->where = where;
        return r;
    }

    void Handlers(const json* s) {
        if (!s) return;
        const json& arr = Array(*s, "callHandlers");
        for (size_t i = 0; i < arr.size(); ++i) {
            const std::string where = Item("callHandlers", i);
            RequireObject(arr[i], where);
            // These two vectors grow together with dir_.callHandlers, one entry per handler, or
            // the indices in ResolveLinks and Identifiers would no longer fit. The pointers to
            // back() are used only during the call, in which neither vector grows.
            handlerGiven_.emplace_back();
            handlerOwners_.emplace_back();
            dir_.callHandlers.push_back(
                Handler(arr[i], where, &handlerGiven_.back(), &handlerOwners_.back()));
            DefaultRef(dir_.callHandlers.back(), where);
        }
        // Marks where the section's own handlers end. Inline ones are appended behind them and
        // must not take part in the default choice in ResolveLinks.
        explicitHandlers_ = dir_.callHandlers.size();
    }

    // Appends the handler that subscriber number sub describes in place and links the two. An
    // object is read like an entry of the callHandlers section; another value is taken as the
    // extension.
    void AddInlineHandler(const json& given, uint32_t sub, const std::string& where) {
        handlerGiven_.emplace_back();
        handlerOwners_.emplace_back();
        CallHandlerRecord h;
        if (given.is_object()) {
            h = Handler(given, where + ".callHandler", &handlerGiven_.back(),
                        &handlerOwners_.back());
        } else {  // the "extension" shortcut
            h.tags.Put(tag::kObjectType, fw::Variant(tag::kTypeCallHandler));
            h.tags.Put(tag::kInExtensionRanges, fw::Variant(true));
            SetTag(h.tags, tag::kExtension, given, where, "extension");
            handlerOwners_.back().where = where;
        }
        // The subscriber owns its inline handler unless the object has an "owner" field. With one,
        // even null, ResolveLinks sets the owner instead.
        if (!handlerOwners_.back().owner) h.owner = static_cast<int32_t>(sub);
        // Sharing the subscriber's ref causes no clash, since each kind has its own ref map. The
        // handler's alias isn't used as its ref, so one with an alias but no ref is still named
        // after the subscriber.
        if (h.ref.empty()) h.ref = dir_.subscribers[sub].ref;
        // The size before the push is the new handler's index: with two handlers present, this one
        // becomes number 2.
        dir_.subscribers[sub].callHandler = static_cast<int32_t>(dir_.callHandlers.size());
        dir_.callHandlers.push_back(std::move(h));
    }

    void Subscribers(const json* s) {
        if (!s) return;
        const json& arr = Array(*s, "subscribers");
        dir_.subscribers.resize(arr.size());
        subPending_.resize(arr.size());
        // Can be null, when the server has no such tag; subscribers then get no default home
        // server identifier.
        const fw::Variant* localHome = dir_.localServer.tags.Find(tag::kHomeServerId);
        for (size_t i = 0; i < arr.size(); ++i) {
            const std::string where = Item("subscribers", i);
            RequireObject(arr[i], where);
            auto& r = dir_.subscribers[i];
            auto& p = subPending_[i];
            r.tags.Reserve(14);
            // Defaults go in before the fields are read, so that a field can replace them or, with
            // null, erase them.
            r.tags.Put(tag::kObjectType, fw::Variant(tag::kTypeSubscriber));
            r.tags.Put(tag::kSubscriberKind, fw::Variant(int16_t{1}));
            r.tags.Put(tag::kListingRestriction, fw::Variant(true));
            if (localHome) r.tags.Put(tag::kHomeServerId, *localHome);
            const json* tags = nullptr;
            const json* handler = nullptr;
            const json* extension = nullptr;
            for (auto it = arr[i].begin(); it != arr[i].end(); ++it) {
                const std::string& key = it.key();
                const json& v = it.value();
                if (key == "tags") {
                    tags = &v;
                } else if (key == "firstName") {
                    SetTag(r.tags, tag::kFirstName, v, where, key);
                } else if (key == "lastName") {
                    SetTag(r.tags, tag::kLastName, v, where, key);
                } else if (key == "homeServer") {
                    SetTag(r.tags, tag::kHomeServer, v, where, key);
                } else if (key == "homeServerId") {
                    SetTag(r.tags, tag::kHomeServerId, v, where, key);
                } else if (key == "kind") {
                    SetTag(r.tags, tag::kSubscriberKind, v, where, key);
                } else if (key == "switch") {
                    SetTag(r.tags, tag::kSwitchNumber, v, where, key);
                } else if (key == "listed") {
                    SetTag(r.tags, tag::kListingRestriction, v, where, key);
                } else if (key == "cos") {
                    if (!v.is_null() && !v.is_string())
                        Bad(where, "cos: a class-of-service ref or null expected");
                    // Kept as a pointer so that ResolveLinks can look up the ref once the class
                    // map exists.
                    p.cos = &v;
                } else if (key == "callHandler") {
                    handler = &v;
                } else if (key == "extension") {
                    extension = &v;
                } else if (key == "mwi") {
                    Device(r, v, where);
                } else if (!CommonField(r, key, v, where, &p.given, tag::kDisplayName)) {
                    Bad(where, "unknown field '" + key + "'");
                }
            }
            if (tags) ApplyTags(r.tags, *tags, where, &p.given);
            DefaultRef(r, where);
            // From here on errors name the ref as well, which is known only after DefaultRef.
            p.where = where + " (" + r.ref + ")";
            // Both fields describe the same link, so even "callHandler": null next to an extension
            // is refused.
            if (handler && extension) Bad(p.where, "give either \"callHandler\" or \"extension\"");
            if (extension) {
                p.handler = HandlerLink::Inline;
                // "extension": null still creates a handler, one without an extension tag. For no
                // handler at all the fixture says "callHandler": null.
                AddInlineHandler(*extension, static_cast<uint32_t>(i), p.where);
            } else if (handler) {
                if (handler->is_null()) {
                    p.handler = HandlerLink::None;
                } else if (handler->is_string()) {
                    p.handler = HandlerLink::ByRef;
                    p.handlerRef = handler->get<std::string>();
                } else if (handler->is_object()) {
                    p.handler = HandlerLink::Inline;
                    AddInlineHandler(*handler, static_cast<uint32_t>(i), p.where);
                } else {
                    Bad(p.where, "callHandler: a ref, an object or null expected");
                }
            }
        }
    }

    // Reads "mwi" in its short and long forms. False or null takes the device away, true leaves
    // the record's device as it is, a string sets the lamp tag alone, and an object can set the
    // lamp and further tags.
    static void Device(SubscriberRecord& r, const json& v, const std::string& where) {
        if (v.is_null() || (v.is_boolean() && !v.get<bool>())) {
            r.hasDevice = false;
        } else if (v.is_boolean()) {
        } else if (v.is_string()) {
            SetTag(r.device, tag::kLampDialString, v, where, "mwi");
        } else if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (it.key() == "lamp") {
                    SetTag(r.device, tag::kLampDialString, it.value(), where, "mwi.lamp");
                } else if (it.key() == "tags") {
                    // The flags speak of the subscriber's own tags, so those set by the device's
                    // tags are dropped. Passing the subscriber's flags would keep it from getting
                    // an identifier if the device's tags held that tag.
                    Given ignored;
                    ApplyTags(r.device, it.value(), where + ".mwi", &ignored);
                } else if (it.key() != "comment") {
                    Bad(where, "mwi: unknown field '" + it.key() + "'");
                }
            }
        } else {
            Bad(where, "mwi: false, true, a lamp string or an object expected");
        }
    }

    // Maps each ref of one kind to its index and refuses a ref used twice, naming the later
    // object. Refs are compared exactly, case included. As the ref defaults to the alias, two
    // objects with the same alias need at least one explicit ref.
    template <class R>
    static std::unordered_map<std::string, uint32_t> RefMap(const std::vector<R>& v,
                                                            std::string_view section) {
        std::unordered_map<std::string, uint32_t> map;
        map.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            if (!map.emplace(v[i].ref, static_cast<uint32_t>(i)).second)
                Bad(Item(section, i),
                    "ref '" + v[i].ref + "' is used twice; give the other object its own \"ref\"");
        }
        return map;
    }

    // Turns a ref into an index or ends the load with the place and kind in the message. The last
    // line relies on Bad not returning, as the iterator would be at the end.
    static uint32_t Lookup(const std::unordered_map<std::string, uint32_t>& map,
                           const std::string& ref, const std::string& where,
                           const std::string& what) {
        const auto it = map.find(ref);
        if (it == map.end()) Bad(where, "no " + what + " with ref '" + ref + "'");
        return it->second;
    }

    // All four maps are built before the first link is followed, because links cross between
    // kinds. The results are positions in the directory's vectors, so the records must not be
    // reordered afterwards.
    void ResolveLinks() {
        subRefs_ = RefMap(dir_.subscribers, "subscribers");
        handlerRefs_ = RefMap(dir_.callHandlers, "callHandlers");
        classRefs_ = RefMap(dir_.classes, "classesOfService");
        listRefs_ = RefMap(dir_.lists, "distributionLists");

        for (size_t i = 0; i < dir_.callHandlers.size(); ++i) {
            const auto& p = handlerOwners_[i];
            // Without an owner field the record keeps what it has, which for an inline handler is
            // the subscriber set by AddInlineHandler.
            if (!p.owner) continue;
            dir_.callHandlers[i].owner =
                p.owner->is_null()
                    ? kNone
                    : static_cast<int32_t>(
                          Lookup(subRefs_, p.owner->get<std::string>(), p.where, "subscriber"));
        }
        for (size_t i = 0; i < dir_.subscribers.size(); ++i) {
            auto& r = dir_.subscribers[i];
            const auto& p = subPending_[i];
            // With null or no "cos" the subscriber keeps its initial class of service.
            if (p.cos && p.cos->is_string())
                r.classOfService = static_cast<int32_t>(
                    Lookup(classRefs_, p.cos->get<std::string>(), p.where, "class of service"));
            if (p.handler == HandlerLink::ByRef)
                r.callHandler = static_cast<int32_t>(
                    Lookup(handlerRefs_, p.handlerRef, p.where, "call handler"));
        }
        // Without a word in the fixture, a subscriber's call handler is the
        // first one of the callHandlers section that it owns.
        for (size_t i = 0; i < explicitHandlers_; ++i) {
            // Reads owners, so it needs the loop that resolved them. If subscriber 5 owns handlers
            // 0 and 2, it gets 0, and 2 is then passed over because callHandler is no longer
            // kNone.
            const int32_t owner = dir_.callHandlers[i].owner;
            if (owner == kNone) continue;
            auto& s = dir_.subscribers[static_cast<size_t>(owner)];
            if (subPending_[static_cast<size_t>(owner)].handler == HandlerLink::Default &&
                s.callHandler == kNone)
                s.callHandler = static_cast<int32_t>(i);
        }
        for (size_t i = 0; i < dir_.lists.size(); ++i) {
            if (!listMembers_[i]) continue;
            const std::string where = Item("distributionLists", i) + ".members";
            for (const json& m : *listMembers_[i]) {
                if (m.is_string()) {
                    // The flag tells the two member forms apart: false for an index into the
                    // subscribers, true for one into the lists. Members keep the fixture's order,
                    // and repeated ones are kept.
                    dir_.lists[i].members.push_back(
                        {false, Lookup(subRefs_, m.get<std::string>(), where, "subscriber")});
                } else if (m.is_object() && m.size() == 1 && m.contains("list") &&
                           m["list"].is_string()) {
                    dir_.lists[i].members.push_back(
                        {true, Lookup(listRefs_, m["list"].get<std::string>(), where,
                                      "distribution list")});
                } else {
                    Bad(where, "a subscriber ref or {\"list\": ref} expected");
                }
            }
        }
    }

    // Fixture identifiers first (they must be unique), then made ones for
    // every object whose identifier the fixture left unsaid.
    void Identifiers() {
        // Calls fn for every directory object with its address, whether the fixture spoke of its
        // identifier, and a digit for its kind. The digit matters because objects of different
        // kinds can share a ref, as a subscriber and its inline handler do.
        auto each = [&](auto&& fn) {
            for (uint32_t i = 0; i < dir_.subscribers.size(); ++i)
                fn(ObjectAddress{DirKind::Subscriber, i}, subPending_[i].given.id, '1');
            for (uint32_t i = 0; i < dir_.callHandlers.size(); ++i)
                fn(ObjectAddress{DirKind::CallHandler, i}, handlerGiven_[i].id, '2');
            for (uint32_t i = 0; i < dir_.classes.size(); ++i)
                fn(ObjectAddress{DirKind::ClassOfService, i}, classGiven_[i].id, '3');
            for (uint32_t i = 0; i < dir_.lists.size(); ++i)
                fn(ObjectAddress{DirKind::DistributionList, i}, listGiven_[i].id, '4');
            fn(ObjectAddress{DirKind::LocalServer, 0}, localGiven_.id, '5');
        };
        dir_.byId.reserve(dir_.subscribers.size() + dir_.callHandlers.size() + dir_.classes.size() +
                          dir_.lists.size() + 1);
        // This pass comes first so that made identifiers have to give way to the fixture's and
        // never take one that a later object claims.
        each([&](ObjectAddress a, bool given, char) {
            if (!given) return;
            const fw::Variant* id = dir_.At(a).tags.Find(tag::kObjectId);
            // An identifier set to null has left no tag, so the object can't be found through
            // byId.
            if (!id || !id->IsBytes()) return;
            if (!dir_.byId.emplace(IdKey(id->AsBytes()), a).second)
                Bad("object '" + dir_.At(a).ref + "'",
                    "identifier " + ToHex(id->AsBytes()) + " is used twice");
        });
        each([&](ObjectAddress a, bool given, char digit) {
            if (given) return;
            Record& r = dir_.At(a);
            // A taken key leaves byId unchanged and the next salt is tried, so the loop ends with
            // the first identifier that is free: salt 0, then 1, and so on.
            for (uint32_t salt = 0;; ++salt) {
                fw::Bytes id = MakeIdentifier(digit, r.ref, salt);
                // The key is made from the bytes before the next line moves them into the tag.
                if (dir_.byId.emplace(IdKey(id), a).second) {
                    r.tags.Put(tag::kObjectId, fw::Variant(std::move(id)));
                    break;
                }
            }
        });
        // A subscriber's class-of-service identifier follows its class of
        // service unless the fixture sets the tag itself.
        for (size_t i = 0; i < dir_.subscribers.size(); ++i) {
            auto& r = dir_.subscribers[i];
            // Runs after both passes, because the class's identifier may have been made only in
            // the second. A class whose identifier was set to null has none to copy.
            if (subPending_[i].given.cosId || r.classOfService == kNone) continue;
            if (const fw::Variant* id =
                    dir_.classes[static_cast<size_t>(r.classOfService)].tags.Find(tag::kObjectId))
                r.tags.Put(tag::kCosId, *id);
        }
    }

    // Collects the indices of all records with the same alias, case ignored, in ascending order:
    // "Smith" at 0 and "SMITH" at 3 share one key with 0 and 3. Records without a text alias are
    // left out.
    template <class R>
    static void IndexAliases(const std::vector<R>& v,
                             std::unordered_map<fw::Text, std::vector<uint32_t>>& index) {
        index.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            const fw::Variant* alias = v[i].tags.Find(tag::kAlias);
            if (alias && alias->IsText())
                index[fw::FoldCase(alias->AsText())].push_back(static_cast<uint32_t>(i));
        }
    }

    // Call handlers get no alias index.
    void IndexAliases() {
        IndexAliases(dir_.subscribers, dir_.subscribersByAlias);
        IndexAliases(dir_.classes, dir_.classesByAlias);
        IndexAliases(dir_.lists, dir_.listsByAlias);
    }

    // Reads the named states and stores them without applying anything. They are appended in the
    // JSON object's key order, which is by text, so "s10" comes before "s2".
    void States(const json& s) {
        RequireObject(s, "states");
        for (auto it = s.begin(); it != s.end(); ++it) {
            const std::string where = "states." + it.key();
            RequireObject(it.value(), where);
            NextState st;
            st.name = it.key();
            for (auto f = it.value().begin(); f != it.value().end(); ++f) {
                const std::string& key = f.key();
                const json& v = f.value();
                if (key == "serverState") {
                    const auto n = ParseNumber32(v);
                    if (!n) Bad(where, "serverState: a 32-bit number expected");
                    st.serverState = static_cast<int32_t>(*n);
                } else if (key == "clearFaults") {
                    if (!v.is_boolean()) Bad(where, "clearFaults: true or false expected");
                    st.clearFaults = v.get<bool>();
                } else if (key == "disarm") {
                    for (const json& n : Array(v, where + ".disarm"))
                        st.disarm.push_back(StringField(n, where, key));
                } else if (key == "faults") {
                    const json& arr = Array(v, where + ".faults");
                    // Checked like the fixture's own rules, so a mistake shows at load, but only
                    // stored with the state and not armed.
                    for (size_t i = 0; i < arr.size(); ++i)
                        st.faults.push_back(ReadFault(arr[i], Item(where + ".faults", i)));
                } else if (key == "remove") {
                    Removals(v, where + ".remove", &st);
                } else if (key != "comment") {
                    Bad(where, "unknown field '" + key + "'");
                }
            }
            core_.states.push_back(std::move(st));
        }
    }

    // Turns the refs a state removes into kind and index. The collection name picks the ref map
    // and the kind together, so the two can't disagree. The local server belongs to no collection
    // and can't be named here.
    void Removals(const json& v, const std::string& where, NextState* st) {
        RequireObject(v, where);
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::unordered_map<std::string, uint32_t>* map = nullptr;
            DirKind kind{};
            if (it.key() == "subscribers") {
                map = &subRefs_, kind = DirKind::Subscriber;
            } else if (it.key() == "callHandlers") {
                map = &handlerRefs_, kind = DirKind::CallHandler;
            } else if (it.key() == "classesOfService") {
                map = &classRefs_, kind = DirKind::ClassOfService;
            } else if (it.key() == "distributionLists") {
                map = &listRefs_, kind = DirKind::DistributionList;
            } else {
                Bad(where, "unknown collection '" + it.key() + "'");
            }
            // The lookup happens at load, so a ref that names nothing fails the fixture at once.
            // The map is never null here as long as Bad doesn't return.
            for (const json& ref : Array(it.value(), where + "." + it.key()))
                st->remove.push_back({kind, Lookup(*map, StringField(ref, where, it.key()), where,
                                                   "object in " + it.key())});
        }
    }

    Core& core_;
    Directory& dir_;
    Given localGiven_;
    // Each has one entry per record of its kind, at the same index.
    std::vector<Given> classGiven_, listGiven_, handlerGiven_;
    // Points into the fixture's JSON, which is why the fixture must live as long as the Loader.
    std::vector<const json*> listMembers_;
    std::vector<OwnerPending> handlerOwners_;
    std::vector<SubscriberPending> subPending_;
    size_t explicitHandlers_ = 0;
    // Empty until ResolveLinks runs; Removals reads them afterwards.
    std::unordered_map<std::string, uint32_t> subRefs_, handlerRefs_, classRefs_, listRefs_;
};

}  // namespace

// The Loader is a temporary that ends with this call, so its pointers into root can't outlive the
// JSON. Only the JSON library's exceptions are turned into a fixture error here; others pass
// through unchanged.
void LoadFixture(const json& root, Core& core) {
    try {
        Loader(core).Load(root);
    } catch (const json::exception& e) {
        // A shape the checks above did not foresee still ends as a clear error.
        throw fw::AppError(kErrBadFixture, fw::FromUtf8(std::string("Bad fixture: ") + e.what()));
    }
}

}  // namespace standin
