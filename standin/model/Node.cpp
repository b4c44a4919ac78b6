/*
 * Answers late-bound calls on the model's objects from constant member tables and one guarded call
 * path. A member name becomes an index into its kind's table, and that index gives the argument
 * limits, the journaled flag and the number handed to the derived class's Invoke. CallTyped and
 * NewEnum both end in Guarded, which holds the shared core's lock around fault rules, body and
 * journal line, then waits out any latency after releasing it. Names are resolved before Guarded,
 * so an unknown one takes no lock and leaves no journal line. The remaining functions describe
 * nodes to callers and convert arguments.
 */
#include "Objects.h"

#include <array>
#include <chrono>
#include <thread>

#include "VarTypes.h"

namespace standin {
namespace {

using M = MemberInfo;

// Directory objects share their first three members (Get, Refresh,
// Properties), so the common base serves them by index.
constexpr M kDirectoryManager[] = {{"Initialize", 0, 1, false}, {"CreatePelmSession", 0, 0, true}};
// The position of an entry is the member index that Invoke, Concerned and DescribeArgs receive, so
// reordering a table means changing the classes that switch on it.
constexpr M kDirectorySession[] = {{"Configure", 1, 1, false}, {"Root", 0, 0, false}};
constexpr M kDirectoryRoot[] = {
    {"Subscribers", 0, 0, false},      {"CallHandlers", 0, 0, false},
    {"ClassesOfService", 0, 0, false}, {"DistributionLists", 0, 0, false},
    {"LocalServer", 0, 0, false},      {"ObjectById", 1, 1, false}};
constexpr M kLocalServer[] = {
    {"Get", 1, 1, false}, {"Refresh", 0, 1, true}, {"Properties", 0, 0, false}};
// Get and Refresh keep the indices 0 and 1 they have in the directory objects' tables, but there
// is no Properties at 2.
constexpr M kPropertyAccess[] = {{"Get", 1, 1, false}, {"Refresh", 0, 1, true}};
constexpr M kSubscriberCollection[] = {
    {"Items", 0, 0, false}, {"Count", 0, 0, false}, {"FindByAlias", 1, 1, false}};
constexpr M kCallHandlerCollection[] = {{"Items", 0, 0, false}, {"Count", 0, 0, false}};
constexpr M kFindCollection[] = {
    {"Items", 0, 0, false}, {"Count", 0, 0, false}, {"Find", 1, 1, false}};
// Shared by the four enumerator kinds, so an edit here changes them together. Next and _NewEnum
// can be switched off separately by the fixture; they keep their index even then.
constexpr M kEnumerator[] = {{"Next", 0, 0, false, Offer::IfNext},
                             {"Count", 0, 0, false},
                             {"Item", 1, 1, false},
                             {"Reset", 0, 0, false},
                             {"Restrict", 3, 3, false},
                             {kNewEnum, 0, 0, false, Offer::IfNewEnum}};
constexpr M kSearch[] = {{"Count", 0, 0, false},
                         {"First", 0, 0, false},
                         {"Next", 0, 0, false, Offer::IfNext},
                         {"Item", 1, 1, false},
                         {kNewEnum, 0, 0, false, Offer::IfNewEnum}};
constexpr M kSubscriber[] = {{"Get", 1, 1, false},         {"Refresh", 0, 1, true},
                             {"Properties", 0, 0, false},  {"ClassOfService", 0, 0, false},
                             {"CallHandler", 0, 0, false}, {"MessageWaiting", 0, 0, false}};
constexpr M kCallHandler[] = {{"Get", 1, 1, false},
                              {"Refresh", 0, 1, true},
                              {"Properties", 0, 0, false},
                              {"Owner", 0, 0, false}};
constexpr M kClassOfService[] = {
    {"Get", 1, 1, false}, {"Refresh", 0, 1, true}, {"Properties", 0, 0, false}};
constexpr M kDistributionList[] = {{"Get", 1, 1, false},
                                   {"Refresh", 0, 1, true},
                                   {"Properties", 0, 0, false},
                                   {"Members", 0, 0, false}};
constexpr M kListMembers[] = {
    {"First", 0, 0, false}, {"Next", 0, 0, false}, {"Count", 0, 0, false}};
// Get sits at index 2 here, not at 0 as in the directory objects.
constexpr M kListMember[] = {
    {"Subscriber", 0, 0, false}, {"DistributionList", 0, 0, false}, {"Get", 1, 1, false}};
constexpr M kMessageWaiting[] = {{"Devices", 0, 0, false}};
constexpr M kDevices[] = {{"Item", 0, 1, false}, {"Count", 0, 0, false}};
constexpr M kDevice[] = {{"Get", 1, 1, false}, {"Set", 2, 2, true}, {"Commit", 0, 1, true}};
constexpr M kServerControl[] = {{"GetState", 0, 0, false}, {"GetComponent", 1, 1, true}};
constexpr M kNotifier[] = {{"Logout", 1, 1, true}, {"Resync", 1, 1, true}};

// Indexed by the numeric value of Kind, so the rows must stand in the order of the enum. A row
// left out in the middle would shift the later kinds onto their neighbours' names and members
// without a compile error.
constexpr std::array<KindInfo, static_cast<size_t>(Kind::Count_)> kKinds = {{
    {"DirectoryManager", kDirectoryManager},
    {"DirectorySession", kDirectorySession},
    {"DirectoryRoot", kDirectoryRoot},
    {"LocalServer", kLocalServer},
    {"PropertyAccess", kPropertyAccess},
    {"SubscriberCollection", kSubscriberCollection},
    {"CallHandlerCollection", kCallHandlerCollection},
    {"ClassOfServiceCollection", kFindCollection},
    {"DistributionListCollection", kFindCollection},
    {"SubscriberEnumerator", kEnumerator},
    {"CallHandlerEnumerator", kEnumerator},
    {"ClassOfServiceEnumerator", kEnumerator},
    {"DistributionListEnumerator", kEnumerator},
    {"SubscriberSearch", kSearch},
    {"ClassOfServiceSearch", kSearch},
    {"DistributionListSearch", kSearch},
    {"Subscriber", kSubscriber},
    {"CallHandler", kCallHandler},
    {"ClassOfService", kClassOfService},
    {"DistributionList", kDistributionList},
    {"DistributionListMembers", kListMembers},
    {"DistributionListMember", kListMember},
    {"MessageWaiting", kMessageWaiting},
    {"MessageWaitingDevices", kDevices},
    {"MessageWaitingDevice", kDevice},
    {"ServerControl", kServerControl},
    {"NotifierService", kNotifier},
}};

template <class Str>
bool SameNoCase(std::string_view canonical, const Str& name) {
    // The length check also keeps canonical[i] in range in the loop below.
    if (canonical.size() != name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<char16_t>(static_cast<unsigned char>(canonical[i]));
        if (fw::FoldCase(c) != fw::FoldCase(static_cast<char16_t>(name[i]))) return false;
    }
    return true;
}

template <class Str>
std::optional<size_t> Find(Kind kind, const Str& name) {
    const auto& members = InfoOf(kind).members;
    for (size_t i = 0; i < members.size(); ++i)
        if (SameNoCase(members[i].name, name)) return i;
    return std::nullopt;
}

}  // namespace

// There is no range check: the kind must be below Count_. The reference points into a constant
// table and stays valid for the whole run.
const KindInfo& InfoOf(Kind kind) {
    return kKinds[static_cast<size_t>(kind)];
}

// The row number is the Kind, which again relies on the table following the enum.
std::optional<Kind> KindByName(std::string_view name) {
    for (size_t i = 0; i < kKinds.size(); ++i)
        if (SameNoCase(kKinds[i].name, name)) return static_cast<Kind>(i);
    return std::nullopt;
}

std::optional<size_t> FindMember(Kind kind, std::string_view name) {
    return Find(kind, name);
}
std::optional<size_t> FindMember(Kind kind, fw::TextView name) {
    return Find(kind, name);
}

const Record* Node::Concerned(size_t, std::span<fw::Arg>) const {
    return Self();
}

// The index must come from FindMember or stay below the table's size, since it is used unchecked.
bool Node::Offers(size_t member) const {
    switch (InfoOf(GetKind()).members[member].offer) {
        case Offer::IfNext:
            return core_->enumeration.next;
        case Offer::IfNewEnum:
            return core_->enumeration.newEnum;
        case Offer::Always:
            break;
    }
    return true;
}

// Runs body under the core's lock. std::mutex is not recursive, so a body must not call back into
// Call or NewEnum of a node on the same core. An AppError is journaled and rethrown; other
// exception types unwind without a journal line.
template <class Body>
auto Node::Guarded(size_t member, std::span<fw::Arg> args, std::span<const uint16_t> types,
                   Body&& body) {
    const MemberInfo& info = InfoOf(GetKind()).members[member];
    // The member name comes from the node's own kind but the kind name from RuleKind, so a Refresh
    // on a property view owned by a subscriber can be journaled as "Subscriber.Refresh".
    const std::string_view ruleKind = InfoOf(RuleKind()).name;

    // A slow server answers late: the wait comes after the call, once the
    // lock is let go (destroyed after `hold`), so a state switch from another
    // thread is not kept waiting; the journal is the same. Each late answer
    // is told once its wait is over.
    struct Pause {
        uint32_t ms = 0;
        std::function<void()> told;
        // Being a destructor, this runs on a throw as well as on a return, so a failing call is
        // answered just as late.
        ~Pause() {
            WaitFor(ms);
            if (ms > 0 && told) told();
        }
    } pause;
    std::lock_guard<std::mutex> hold(core_->lock);
    pause.ms = core_->latency.For(ruleKind, info.name);
    // Copied while the lock is held, because the destructor uses it after the lock is gone.
    if (pause.ms > 0) pause.told = core_->answeredLate;
    const Record* concerned = Concerned(member, args);
    CallScope scope;
    // The arguments as passed, before the call writes into by-reference ones.
    nlohmann::ordered_json passed = nlohmann::ordered_json::array();
    nlohmann::ordered_json passedTypes = nlohmann::ordered_json::array();
    // This happens before the checks in the try block, so a call refused there still has its
    // arguments and described fields for the journal.
    if (info.journaled) {
        for (size_t i = 0; i < args.size(); ++i) {
            passed.push_back(ValueToJson(args[i].value));
            // With an empty or shorter types span, the remaining arguments are named by the type
            // of their own value.
            passedTypes.push_back(vt::Name(i < types.size() ? types[i] : vt::Of(args[i])));
        }
        DescribeArgs(member, args, scope);
    }
    // Moves passed and passedTypes into the line, so it has complete data for one use per call.
    // The outcome is the string "ok" or the error's number.
    auto journal = [&](nlohmann::ordered_json outcome) {
        if (!info.journaled) return;
        nlohmann::ordered_json line;
        line["call"] = std::string(ruleKind) + "." + std::string(info.name);
        line["alias"] =
            concerned ? nlohmann::ordered_json(concerned->ref) : nlohmann::ordered_json(nullptr);
        line["args"] = std::move(passed);
        line["vt"] = std::move(passedTypes);
        // The extra fields follow the fixed ones and can replace one of the same name, except the
        // outcome, which is set last.
        for (const auto& [key, value] : scope.extra.items()) line[key] = value;
        line["outcome"] = std::move(outcome);
        core_->journal.Append(line);
    };
    try {
        // The order decides which error a client sees: a removed object comes first, then fault
        // rules, then the argument count. A Set with one argument where two are required is
        // therefore still subject to a fault rule before it gets kDispBadParamCount.
        if (Gone()) ThrowObjectNotFound();
        auto itemFailure = core_->faults.Check(
            ruleKind, info.name, concerned ? &concerned->ref : nullptr, SearchAlias(), args);
        if (args.size() < info.minArgs || args.size() > info.maxArgs)
            throw fw::AppError(kDispBadParamCount, u"Invalid number of parameters");
        auto result = body(scope, std::move(itemFailure));
        journal("ok");
        return result;
    } catch (const fw::AppError& e) {
        journal(e.Number());
        throw;
    }
}

fw::Variant Node::Call(fw::TextView member, fw::CallKind kind, std::span<fw::Arg> args) {
    return CallTyped(member, kind, args, {});
}

// A name that is missing or switched off fails before the call kind is looked at, so a Put to an
// unknown member reports an unknown name, and a Put to a known one that the member was not found.
fw::Variant Node::CallTyped(fw::TextView member, fw::CallKind kind, std::span<fw::Arg> args,
                            std::span<const uint16_t> types) {
    const auto index = FindMember(GetKind(), member);
    if (!index || !Offers(*index)) throw fw::AppError(kDispUnknownName, u"Unknown name");
    if (kind == fw::CallKind::Put) throw fw::AppError(kDispMemberNotFound, u"Member not found");
    // Compares the table's own spelling, so the letter case the client used does not matter.
    if (InfoOf(GetKind()).members[*index].name == kNewEnum) {
        // What a COM client meets too: the enumerator it gives is no IDispatch.
        NewEnum();
        throw fw::AppError(fw::kErrObjectRequired, u"Object does not support late binding");
    }
    return Guarded(*index, args, types, [&](CallScope& scope, std::optional<ItemFailure>) {
        return Invoke(*index, args, scope);
    });
}

// Yields null for a missing member, but can still throw from Guarded. The failure returned by the
// fault check goes into the walk instead of being raised here.
std::unique_ptr<fw::LateEnum> Node::NewEnum() {
    const auto index = FindMember(GetKind(), kNewEnum);
    if (!index || !Offers(*index)) return nullptr;
    return Guarded(*index, {}, {}, [&](CallScope&, std::optional<ItemFailure> failure) {
        return std::unique_ptr<fw::LateEnum>(MakeWalk(std::move(failure)));
    });
}

// The pointer leads into the directory record itself, not to a copy. It is null for an object that
// is no Node and for a node without a record.
const std::string* RefOf(const fw::LateObject& obj) {
    const auto* node = dynamic_cast<const Node*>(&obj);
    const Record* r = node ? node->Self() : nullptr;
    return r ? &r->ref : nullptr;
}

std::string_view KindOf(const fw::LateObject& obj) {
    const auto* node = dynamic_cast<const Node*>(&obj);
    return node ? InfoOf(node->GetKind()).name : std::string_view();
}

std::vector<std::string_view> MemberNames(const fw::LateObject& obj) {
    std::vector<std::string_view> names;
    if (const auto* node = dynamic_cast<const Node*>(&obj)) {
        const auto& members = InfoOf(node->GetKind()).members;
        for (size_t i = 0; i < members.size(); ++i)
            if (node->Offers(i)) names.push_back(members[i].name);
    }
    return names;
}

// Type numbers come in four blocks of Count_ entries, one per combination of the two switches.
// With 27 kinds, a Subscriber (16) with _NewEnum on and Next off has variant 2, giving 16 + 2 * 27
// = 70. Adding a kind moves the later blocks.
std::optional<size_t> PublishedType(const fw::LateObject& obj) {
    const auto* node = dynamic_cast<const Node*>(&obj);
    if (!node || !node->CoreRef()->typeInfo) return std::nullopt;
    const Enumeration& offered = node->CoreRef()->enumeration;
    const size_t variant = (offered.newEnum ? 0 : 1) + (offered.next ? 0 : 2);
    return static_cast<size_t>(node->GetKind()) + variant * static_cast<size_t>(Kind::Count_);
}

// Ignores the fixture's switches and keeps duplicates: "Get" appears once for every table row that
// refers to it.
std::vector<std::string_view> AllMemberNames() {
    std::vector<std::string_view> names;
    for (size_t k = 0; k < static_cast<size_t>(Kind::Count_); ++k)
        for (const MemberInfo& m : InfoOf(static_cast<Kind>(k)).members) names.push_back(m.name);
    return names;
}

void ThrowObjectNotFound() {
    throw fw::AppError(fw::kErrObjectNotFound, u"Object not found");
}
void ThrowTypeMismatch() {
    throw fw::AppError(kDispTypeMismatch, u"Type mismatch");
}

// Text is accepted if it converts. A failed conversion is reported as a type mismatch, hiding the
// converter's own error.
int32_t NumberArg(const fw::Arg& a) {
    if (!a.value.IsNumber() && !a.value.IsText()) ThrowTypeMismatch();
    try {
        return a.value.AsInt32();
    } catch (const fw::AppError&) {
        ThrowTypeMismatch();
    }
}

uint32_t TagArg(const fw::Arg& a) {
    // Tags above 0x7FFFFFFF travel as negative 32-bit numbers or as doubles.
    if (auto* d = std::get_if<double>(&a.value.Raw())) {
        // The range test must precede the cast, since converting an out-of-range double to
        // uint32_t is undefined. 4294901760.0 passes and gives 0xFFFF0000, as does the integer
        // -65536 through NumberArg below. A fraction fails the comparison and also goes to
        // NumberArg.
        if (*d >= 0 && *d <= 4294967295.0 && static_cast<double>(static_cast<uint32_t>(*d)) == *d)
            return static_cast<uint32_t>(*d);
    }
    return static_cast<uint32_t>(NumberArg(a));
}

// An empty value counts as empty text, and numbers are formatted; other types raise a type
// mismatch.
fw::Text TextArg(const fw::Arg& a) {
    if (a.value.IsText()) return std::get<fw::Text>(a.value.Raw());
    if (a.value.IsEmpty()) return fw::Text();
    if (a.value.IsNumber()) return a.value.AsText();
    ThrowTypeMismatch();
}

}  // namespace standin
