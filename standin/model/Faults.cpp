/*
 * Keeps the armed fault rules and decides, call by call, whether one of them fails it. Check
 * compares kind, member, ref and arguments through SameName and ArgumentsMatch, counts the match
 * in the rule's seen and picks the first rule that fires. The order of faults_ and these counts
 * are the state that Arm, Disarm and Check share.
 */
#include "Faults.h"

namespace standin {
namespace {

bool SameName(std::string_view rule, std::string_view actual) {
    if (rule == "*") return true;
    if (rule.size() != actual.size()) return false;
    for (size_t i = 0; i < rule.size(); ++i)
        if (fw::FoldCase(static_cast<char16_t>(rule[i])) !=
            fw::FoldCase(static_cast<char16_t>(actual[i])))
            return false;
    return true;
}

// A rule's id, alias and tag test the call's first argument; a search
// answers to its alias with every member.
bool ArgumentsMatch(const Fault& f, const fw::Text* searchAlias, std::span<const fw::Arg> args) {
    const fw::Variant* first = args.empty() ? nullptr : &args[0].value;
    if (f.alias) {
        const fw::Text* text = searchAlias;
        if (!text && first && first->IsText()) text = &std::get<fw::Text>(first->Raw());
        if (!text || !fw::EqualsNoCase(*text, *f.alias)) return false;
    }
    if (f.id && !(first && first->IsBytes() && first->AsBytes() == *f.id)) return false;
    if (f.tag) {
        if (!first) return false;
        // An argument that can't be read as a number means no match; the error must not reach the
        // caller as if a rule had fired.
        try {
            if (static_cast<uint32_t>(first->AsInt32()) != *f.tag) return false;
        } catch (const fw::AppError&) {
            return false;
        }
    }
    return true;
}

}  // namespace

void FaultTable::Arm(Fault fault) {
    // Arming starts the count afresh. A replacement keeps the old rule's place, which matters
    // because the first firing rule wins.
    fault.seen = 0;
    if (!fault.name.empty()) {
        for (auto& f : faults_) {
            if (f.name == fault.name) {
                f = std::move(fault);
                return;
            }
        }
    }
    faults_.push_back(std::move(fault));
}

bool FaultTable::Disarm(std::string_view name) {
    const auto before = faults_.size();
    std::erase_if(faults_, [&](const Fault& f) { return f.name == name; });
    return faults_.size() != before;
}

std::optional<ItemFailure> FaultTable::Check(std::string_view kind, std::string_view member,
                                             const std::string* ref,
                                             const fw::Text* searchAlias,
                                             std::span<const fw::Arg> args) {
    const Fault* fired = nullptr;
    const Fault* walk = nullptr;
    for (auto& f : faults_) {
        if (!SameName(f.kind, kind) || !SameName(f.member, member)) continue;
        if (f.ref && (!ref || *ref != *f.ref)) continue;
        if (!ArgumentsMatch(f, searchAlias, args)) continue;
        // Later rules must count the call even when one has fired. With A on every call and B on
        // the 2nd, call 1 raises A and leaves B at 1; on call 2 both fire and A, the earlier, is
        // raised.
        ++f.seen;
        if (f.nth != 0 && f.seen != f.nth) continue;
        const Fault*& slot = f.item ? walk : fired;
        if (!slot) slot = &f;
    }
    if (fired) throw fw::AppError(fired->number, fired->description);
    if (!walk) return std::nullopt;
    return ItemFailure{walk->item, walk->number, walk->description};
}

}  // namespace standin
