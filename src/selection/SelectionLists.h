#pragma once
// The main window's selection lists as data. A bound list pairs a visible
// list of display names with a hidden list of aliases; both are kept sorted,
// each by its own text, so a visible entry finds its alias through its
// binding, never through its position.
#include <optional>
#include <vector>

#include "platform/Text.h"

namespace fw {

struct BoundEntry {
    Text display;
    Text alias;  // the binding (the visible entry's item data)
};

class BoundList {
public:
    void Add(const Text& alias, const Text& display);
    void Clear();
    const std::vector<BoundEntry>& Visible() const { return visible_; }
    // The alias bound to the visible entry at position, or none.
    std::optional<Text> AliasAt(int position) const;

private:
    std::vector<BoundEntry> visible_;
};

// The entries a name chooses, as the console reads a name: those with the
// same text, or else those with the same text in any letter case.
std::vector<size_t> EntriesNamed(const std::vector<Text>& names, TextView name);
std::vector<Text> DisplayNames(const BoundList& list);

// Order of a sorted drop-down list: without regard to case, then by code unit.
bool SortsBefore(TextView a, TextView b);

struct SelectionLists {
    BoundList classesOfService;    // comSubscribersCOS
    BoundList distributionLists;   // comSubscribersDL
    std::vector<Text> switches;    // comSubscriberSwitch: position = switch number
};

}  // namespace fw
