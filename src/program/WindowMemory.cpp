/*
 * Saves the main window's source choice, grid layout and sort in ISettings and reads them back. A
 * list choice makes a round trip: SourceToRemember turns its position into a name, RememberSource
 * stores it, ReadRememberedSource reads it and RememberedInput looks the name up in the current
 * lists. The lists must therefore be filled before RememberedInput runs, or it finds no entry.
 * Missing or unusable settings fall back to defaults instead of failing.
 */
#include "program/WindowMemory.h"

#include <algorithm>

namespace fw {
namespace {

// A source is stored as its index here, so CsvFile is 5. Moving or inserting an entry would change
// what numbers already stored mean; a new source belongs at the end.
constexpr SelectionSource kSources[] = {SelectionSource::All,          SelectionSource::ExtensionRange,
                                        SelectionSource::DistributionList, SelectionSource::ClassOfService,
                                        SelectionSource::Switch,       SelectionSource::CsvFile};

Text NameAt(const BoundList& list, int position) {
    if (position < 0 || position >= static_cast<int>(list.Visible().size())) return Text();
    return list.Visible()[static_cast<size_t>(position)].display;
}

// The first entry of that exact name.
int PositionOf(const std::vector<Text>& names, const Text& name) {
    // An empty name stands for no choice, so it must not match a listed entry whose own name is
    // empty.
    if (name.empty()) return -1;
    const auto at = std::find(names.begin(), names.end(), name);
    return at == names.end() ? -1 : static_cast<int>(at - names.begin());
}

}  // namespace

RememberedSource SourceToRemember(const SelectionInput& in, const SelectionLists& lists) {
    RememberedSource r;
    r.source = in.source;
    r.rangeFrom = in.rangeLow;
    r.rangeTo = in.rangeHigh;
    r.distributionList = NameAt(lists.distributionLists, in.distributionList);
    r.classOfService = NameAt(lists.classesOfService, in.classOfService);
    // The switches are plain names, so the range check NameAt makes for the other lists is made
    // here; -1 leaves switchName empty.
    if (in.switchEntry >= 0 && in.switchEntry < static_cast<int>(lists.switches.size()))
        r.switchName = lists.switches[static_cast<size_t>(in.switchEntry)];
    r.csvPath = in.csvPath;
    return r;
}

SelectionInput RememberedInput(const RememberedSource& r, const SelectionLists& lists) {
    return {.source = r.source,
            .rangeLow = r.rangeFrom,
            .rangeHigh = r.rangeTo,
            .distributionList = PositionOf(DisplayNames(lists.distributionLists), r.distributionList),
            .classOfService = PositionOf(DisplayNames(lists.classesOfService), r.classOfService),
            .switchEntry = PositionOf(lists.switches, r.switchName),
            .csvPath = r.csvPath};
}

void RememberSource(ISettings& s, const RememberedSource& r) {
    // A source missing from kSources would be stored as 6, the table's size, which
    // ReadRememberedSource passes over, leaving All.
    const auto at = std::find(std::begin(kSources), std::end(kSources), r.source);
    s.WriteNumber(setting::kSource, static_cast<uint32_t>(at - std::begin(kSources)));
    // The texts are written even when empty, so that a value from an earlier choice does not stay
    // behind.
    s.WriteText(setting::kRangeFrom, r.rangeFrom);
    s.WriteText(setting::kRangeTo, r.rangeTo);
    s.WriteText(setting::kDistributionList, r.distributionList);
    s.WriteText(setting::kClassOfService, r.classOfService);
    s.WriteText(setting::kSwitch, r.switchName);
    s.WriteText(setting::kCsvPath, r.csvPath);
}

RememberedSource ReadRememberedSource(ISettings& s) {
    RememberedSource r;
    const std::optional<uint32_t> source = s.ReadNumber(setting::kSource);
    if (source && *source < std::size(kSources)) r.source = kSources[*source];
    const auto text = [&](const char16_t* name) { return s.ReadText(name).value_or(Text()); };
    r.rangeFrom = text(setting::kRangeFrom);
    r.rangeTo = text(setting::kRangeTo);
    r.distributionList = text(setting::kDistributionList);
    r.classOfService = text(setting::kClassOfService);
    r.switchName = text(setting::kSwitch);
    r.csvPath = text(setting::kCsvPath);
    return r;
}

void RememberGrid(ISettings& s, const ColumnLayout& columns, const GridSort& sort) {
    s.WriteText(setting::kGridColumnLayout, ColumnLayoutText(columns));
    s.WriteText(setting::kGridSort, GridSortText(sort));
}

ColumnLayout RememberedColumns(ISettings& s) {
    const std::optional<Text> text = s.ReadText(setting::kGridColumnLayout);
    const std::optional<ColumnLayout> columns = text ? ReadColumnLayout(*text) : std::nullopt;
    return columns.value_or(DesignedColumnLayout());
}

GridSort RememberedSort(ISettings& s) {
    const std::optional<Text> text = s.ReadText(setting::kGridSort);
    const std::optional<GridSort> sort = text ? ReadGridSort(*text) : std::nullopt;
    return sort.value_or(GridSort{});
}

void ForgetLayout(ISettings& s) {
    s.Remove(setting::kWindowPlacement);
    s.Remove(setting::kGridColumnLayout);
    s.Remove(setting::kGridSort);
}

int TaskSecondsPerSubscriber(ISettings& s) {
    const std::optional<uint32_t> value = s.ReadNumber(setting::kTaskSecondsPerSubscriber);
    if (!value) return kDefaultTaskSecondsPerSubscriber;
    // Limited while still unsigned: 4294967295 becomes 3600, whereas casting it first would give
    // -1. A stored 0 stays 0.
    return static_cast<int>(std::min<uint32_t>(*value, 3600));
}

}  // namespace fw
