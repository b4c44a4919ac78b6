#pragma once
// Which option button of the selection frame chooses which selection source:
// the window reads its choice and the remembered workplace restores it by
// this one table.
#include <utility>

#include "selection/AddCommand.h"
#include "ui/layout/MainWindowLayout.h"

namespace fw::ui {

inline constexpr std::pair<mainwin::Id, SelectionSource> kSourceOptions[] = {
    {mainwin::optSubscriberAll, SelectionSource::All},
    {mainwin::optSubscriberExtensionRange, SelectionSource::ExtensionRange},
    {mainwin::optSubscriberDL, SelectionSource::DistributionList},
    {mainwin::optSubscriberCOS, SelectionSource::ClassOfService},
    {mainwin::optSubscribersAssignedToSwitch, SelectionSource::Switch},
    {mainwin::optSubscribersInCSV, SelectionSource::CsvFile},
};

}  // namespace fw::ui
