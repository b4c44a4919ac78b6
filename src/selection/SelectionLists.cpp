/*
 * Keeps display names in sorted order with their aliases attached, and finds entries by name. Add
 * searches for each new entry's place with SortsBefore, so the list must stay in that order.
 */
#include "selection/SelectionLists.h"

#include <algorithm>

namespace fw {

bool SortsBefore(TextView a, TextView b) {
    const Text fa = FoldCase(a), fb = FoldCase(b);
    // Names that differ just in case still need a fixed order: "Anna" comes before "anna", as A
    // has the smaller code.
    if (fa != fb) return fa < fb;
    return a < b;
}

std::vector<size_t> EntriesNamed(const std::vector<Text>& names, TextView name) {
    std::vector<size_t> found;
    // With "Sales" and "sales" listed, "sales" gives just the second, while "SALES" gives both,
    // since the looser pass runs only if the exact one found none.
    for (bool exact : {true, false}) {
        for (size_t i = 0; i < names.size(); ++i)
            if (exact ? names[i] == name : EqualsNoCase(names[i], name)) found.push_back(i);
        if (!found.empty()) break;
    }
    return found;
}

std::vector<Text> DisplayNames(const BoundList& list) {
    std::vector<Text> names;
    for (const BoundEntry& e : list.Visible()) names.push_back(e.display);
    return names;
}

void BoundList::Add(const Text& alias, const Text& display) {
    // Equal entries keep their insertion order, as a sorted list box does.
    auto vis = std::upper_bound(visible_.begin(), visible_.end(), display,
                                [](const Text& d, const BoundEntry& e) { return SortsBefore(d, e.display); });
    visible_.insert(vis, BoundEntry{display, alias});
}

void BoundList::Clear() {
    visible_.clear();
}

std::optional<Text> BoundList::AliasAt(int position) const {
    if (position < 0 || position >= static_cast<int>(visible_.size())) return std::nullopt;
    return visible_[static_cast<size_t>(position)].alias;
}

}  // namespace fw
