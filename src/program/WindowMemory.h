#pragma once
// What the main window remembers for the user (ISettings), by name: its
// place, the grid's columns and sort, and the source option with its values. Never the lamp box, the
// filter text or anything that acts; the console reads none of it.
#include "platform/Settings.h"
#include "selection/AddCommand.h"
#include "selection/ColumnLayout.h"
#include "selection/SelectionLists.h"

namespace fw {

namespace setting {
inline constexpr char16_t kWindowPlacement[] = u"WindowPlacement";  // "left,top,right,bottom,dpi,maximized"
inline constexpr char16_t kGridColumnLayout[] = u"GridColumns";  // "key:width,..." left to right, 96 DPI
inline constexpr char16_t kGridSort[] = u"GridSort";                 // "key" or "key,descending"
inline constexpr char16_t kSource[] = u"Source";                    // 0 all ... 5 CSV file, as the options' order
inline constexpr char16_t kRangeFrom[] = u"RangeFrom";
inline constexpr char16_t kRangeTo[] = u"RangeTo";
inline constexpr char16_t kDistributionList[] = u"DistributionList";  // the name the window lists
inline constexpr char16_t kClassOfService[] = u"ClassOfService";
inline constexpr char16_t kSwitch[] = u"Switch";
inline constexpr char16_t kCsvPath[] = u"CsvPath";
inline constexpr char16_t kTaskSecondsPerSubscriber[] = u"TaskSecondsPerSubscriber";
}  // namespace setting

inline constexpr int kDefaultTaskSecondsPerSubscriber = 2;

// The source frame by names, so that a list read again from the server
// finds the same entry wherever it now sorts.
struct RememberedSource {
    SelectionSource source = SelectionSource::All;
    Text rangeFrom{}, rangeTo{}, distributionList{}, classOfService{}, switchName{}, csvPath{};
    bool operator==(const RememberedSource&) const = default;
};

RememberedSource SourceToRemember(const SelectionInput& input, const SelectionLists& lists);
// The frame's values from what was remembered: an entry that is no longer
// listed is chosen by no one.
SelectionInput RememberedInput(const RememberedSource& remembered, const SelectionLists& lists);

void RememberSource(ISettings& settings, const RememberedSource& source);
RememberedSource ReadRememberedSource(ISettings& settings);

// The grid's columns and sort. A value missing or not sane is passed over:
// the designed columns, the order rows were added in.
void RememberGrid(ISettings& settings, const ColumnLayout& columns, const GridSort& sort);
ColumnLayout RememberedColumns(ISettings& settings);
GridSort RememberedSort(ISettings& settings);

// "Reset window layout": the place, the columns and the sort go; the
// source stays.
void ForgetLayout(ISettings& settings);

// The setting, within 0..3600; the default when missing.
int TaskSecondsPerSubscriber(ISettings& settings);

}  // namespace fw
