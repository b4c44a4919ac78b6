#pragma once
// "Add Subscribers To Grid": walks the part of the directory that the chosen
// option names and offers every qualifying subscriber to the grid. Six
// sources: all subscribers, an extension range, a public distribution list,
// a class of service, a switch, and a CSV file of aliases.
#include "localize/StringTable.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/MessageBoxes.h"
#include "selection/CsvReport.h"
#include "selection/SelectionLists.h"
#include "selection/SubscriberGrid.h"

namespace fw {

enum class SelectionSource { All, ExtensionRange, DistributionList, ClassOfService, Switch, CsvFile };

// What the frame's controls hold when the button is pressed.
struct SelectionInput {
    SelectionSource source = SelectionSource::All;
    Text rangeLow{};            // txtSubscriberExtensionRangeLow
    Text rangeHigh{};           // txtSubscriberExtensionRangeHigh
    int distributionList = -1;  // chosen entry of comSubscribersDL, -1 for none
    int classOfService = -1;    // chosen entry of ComSubscribersCOS
    int switchEntry = -1;       // chosen entry of comSubscriberSwitch
    Text csvPath{};             // txtCSVPath
};

// The main window as the add command sees it.
class ISelectionView {
public:
    virtual ~ISelectionView() = default;
    virtual SelectionInput ReadSelection() = 0;
    virtual void SetHourglass(bool on) = 0;  // the window's mouse pointer
    // After a CSV file problem: optSubscribersInCSV off, optSubscriberAll
    // on, txtCSVPath emptied.
    virtual void ResetToAllSubscribers() = 0;
};

struct AddCommandServices {
    const ObjectRef& session;    // start-up's directorySession
    const Text& homeServerId;    // start-up's homeServerId
    const SelectionLists& lists;
    SubscriberGrid& grid;
    ISelectionView& view;
    IMessageBoxes& boxes;
    StringTable& strings;
    IFiles& files;
    ICodePage& codePage;
};

// The Click handler of cmdView. Never raises: a failing directory call skips
// its candidate; invalid input ends with its message. For the CSV source,
// what it read from a file it could open.
std::optional<CsvReport> RunAddCommand(const AddCommandServices& s);

}  // namespace fw
