/*
 * Reads one fault rule, a JSON object, into a Fault and refuses fields, counts and names it
 * doesn't know. ReadFault walks the fields once, leaving the "on" pattern to On and the counters
 * to Count, then tests what needs the whole rule. ReadCallPattern runs the same On check for a
 * pattern that stands alone. Refusals go through Bad, and the code after them relies on Bad not
 * returning.
 */
#include "FaultRules.h"

#include "FixtureReading.h"
#include "Objects.h"
#include "Values.h"

namespace standin {
namespace {

using json = nlohmann::json;
using fixture::Bad;
using fixture::RequireObject;
using fixture::StringField;

// "Kind.Member", either part "*"; names are checked against the model's.
void On(const std::string& on, const std::string& where, Fault* f) {
    // Splits at the first dot: "Subscriber.Get" gives "Subscriber" and "Get", and a further dot
    // would stay in the member.
    const auto dot = on.find('.');
    if (dot == std::string::npos) Bad(where, "on: \"Kind.Member\" expected");
    f->kind = on.substr(0, dot);
    f->member = on.substr(dot + 1);
    if (f->kind == "*") {
        if (f->member == "*") return;
        // With any kind allowed, one kind that has the member is enough.
        for (size_t k = 0; k < static_cast<size_t>(Kind::Count_); ++k)
            if (FindMember(static_cast<Kind>(k), std::string_view(f->member))) return;
        Bad(where, "on: no kind has a member '" + f->member + "'");
    }
    const auto kind = KindByName(f->kind);
    if (!kind) Bad(where, "on: unknown kind '" + f->kind + "'");
    if (*kind == Kind::PropertyAccess)
        Bad(where,
            "on: property access answers for its object; name the object's kind "
            "(\"Subscriber.Get\")");
    if (f->member != "*" && !FindMember(*kind, std::string_view(f->member)))
        Bad(where, "on: " + f->kind + " has no member '" + f->member + "'");
}

// nth, item: counted from 1.
uint32_t Count(const json& v, const std::string& where, const std::string& key) {
    // The upper bound is tested on the 64-bit value, before narrowing: 4294967296 would otherwise
    // become 0, which a Fault reads as not given.
    if (!v.is_number_unsigned() || v.get<uint64_t>() < 1 || v.get<uint64_t>() > 0xFFFFFFFFu)
        Bad(where, key + ": a count from 1 expected");
    return v.get<uint32_t>();
}

}  // namespace

std::pair<std::string, std::string> ReadCallPattern(const std::string& on, const std::string& where) {
    Fault f;
    On(on, where, &f);
    return {f.kind, f.member};
}

Fault ReadFault(const json& o, const std::string& where) {
    RequireObject(o, where);
    Fault f;
    f.number = kErrInjectedDefault;
    f.description = u"Injected fault";
    bool hasOn = false;
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        if (key == "on") {
            On(StringField(v, where, key), where, &f);
            hasOn = true;
        } else if (key == "name") {
            f.name = StringField(v, where, key);
        } else if (key == "ref") {
            f.ref = StringField(v, where, key);
        } else if (key == "id") {
            auto bytes = ParseHex(StringField(v, where, key));
            if (!bytes) Bad(where, "id: hexadecimal bytes expected");
            f.id = std::move(*bytes);
        } else if (key == "alias") {
            f.alias = fw::FromUtf8(StringField(v, where, key));
        } else if (key == "tag") {
            const auto t = ParseNumber32(v);
            if (!t) Bad(where, "tag: \"0x...\" expected");
            f.tag = *t;
        } else if (key == "nth") {
            f.nth = Count(v, where, key);
        } else if (key == "item") {
            f.item = Count(v, where, key);
        } else if (key == "error") {
            const auto n = ParseNumber32(v);
            if (!n) Bad(where, "error: a 32-bit number or \"0x...\" expected");
            // Numbers from 0x80000000 up wrap to negative: 0x80000001 is stored as -2147483647.
            f.number = static_cast<int32_t>(*n);
        } else if (key == "description") {
            f.description = fw::FromUtf8(StringField(v, where, key));
        } else if (key != "comment") {
            Bad(where, "unknown field '" + key + "'");
        }
    }
    if (!hasOn) Bad(where, "needs \"on\": \"Kind.Member\"");
    // Waits for the end of the loop because fields come in key order, "item" before "on", so the
    // member isn't known earlier. Count never yields 0, so a nonzero item was given; a member of
    // "*" is refused too.
    if (f.item && !fw::EqualsNoCase(fw::FromUtf8(f.member), fw::FromUtf8(kNewEnum)))
        Bad(where, "item: only a rule on _NewEnum fails a walk's item");
    return f;
}

}  // namespace standin
