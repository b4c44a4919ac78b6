#pragma once
// "Add Subscribers To Grid": walks the part of the directory that the chosen
// option names and offers every qualifying subscriber to the grid. Six
// sources: all subscribers, an extension range, a public distribution list,
// a class of service, a switch, and a CSV file of aliases.
#include <cstddef>
#include <optional>

#include "core/Pacer.h"
#include "core/Progress.h"
#include "localize/StringTable.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "selection/CsvReport.h"
#include "selection/SelectionLists.h"
#include "selection/SubscriberGrid.h"

namespace fw {

enum class SelectionSource { All, ExtensionRange, DistributionList, ClassOfService, Switch, CsvFile };

// What the frame's controls hold when the button is pressed; the window
// reads it and hands it to the command.
struct SelectionInput {
    SelectionSource source = SelectionSource::All;
    Text rangeLow{};            // txtSubscriberExtensionRangeLow
    Text rangeHigh{};           // txtSubscriberExtensionRangeHigh
    int distributionList = -1;  // chosen entry of comSubscribersDL, -1 for none
    int classOfService = -1;    // chosen entry of comSubscribersCOS
    int switchEntry = -1;       // chosen entry of comSubscriberSwitch
    Text csvPath{};             // txtCSVPath
};

// A source's directory walk that failed after it had started: the rows
// offered before the failure stay in the grid, but the selection is
// incomplete, and each front end says so in its own way.
struct WalkFailure {
    Text source;         // the source as the window names it ("All Subscribers in this Class of Service: Gold")
    size_t offered = 0;  // subscribers offered to the grid before the walk failed
    int32_t number = 0;  // the failing call's error number
    Text description;
};

// Why the command ended before it offered any subscriber.
enum class AddRefusal {
    RangeNotNumeric,     // string 30
    RangeOrder,          // string 29
    NoClassOfService,    // string 55
    NoDistributionList,  // string 23
    CsvNotOpened,        // string 22
    CsvNotValid,         // string 21
};

// What the command came to, for the front end to show and to judge.
struct AddOutcome {
    // Set when the command ended early; nothing was offered. Its message:
    // AddRefusalText.
    std::optional<AddRefusal> refusal{};
    // Subscribers the grid took as new rows.
    size_t rowsAdded = 0;
    // After a CSV file problem: the CSV option off, All Subscribers on, the
    // path emptied.
    bool resetToAllSubscribers = false;
    // For the CSV source, what it read from a file it could open; its
    // ambiguous and unloadable lines each have a message (CsvLineMessages).
    std::optional<CsvReport> csvReport{};
    // A walk that broke off part-way; none when it ended, or never started.
    std::optional<WalkFailure> walkFailure{};
    // The user stopped the walk; the rows added until then stay.
    bool stopped = false;
};

// The message about a walk that broke off, for the window's box and the
// console's standard error alike.
Text WalkFailureMessage(const WalkFailure& failure, StringTable& strings);

// The message of a refusal, for the window's box and the console's standard
// error alike.
Text AddRefusalText(AddRefusal refusal, StringTable& strings);

struct AddCommandServices {
    const ObjectRef& session;    // start-up's directorySession
    const Text& homeServerId;    // start-up's homeServerId
    const SelectionLists& lists;
    SubscriberGrid& grid;
    StringTable& strings;
    IFiles& files;
    ICodePage& codePage;
    // Between two candidates the window gets its messages when due, the
    // walk is reported, and a stop request ends it.
    Pacer& pacer;
    IProgress& progress;
};

// The add button's command. Never raises and tells the user nothing: a
// failing directory call skips its candidate; invalid input ends it with a
// refusal; what it came to is in the outcome. A stop request ends the
// walk between two candidates and keeps the rows added so far.
AddOutcome RunAddCommand(const SelectionInput& input, const AddCommandServices& s);

}  // namespace fw
