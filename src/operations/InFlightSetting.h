#pragma once
// How many subscribers a run keeps in flight: a machine-wide setting that
// both programs read, so a scheduled run and the window pace the server
// alike; the console's --in-flight overrides it for one run.
#include <optional>

#include "platform/Registry.h"
#include "platform/Text.h"

namespace fw {

inline constexpr char kMachineSettingsKey[] = "SOFTWARE\\Ferrowind";  // under HKEY_LOCAL_MACHINE
inline constexpr char kSubscribersInFlightValue[] = "SubscribersInFlight";  // REG_DWORD, 1 to 64

// Chosen from the benchmark (docs/performance.md): a resync of 100,000
// subscribers with the notifier 2 ms late is planned well under half an
// hour, and the server never has more than this many subscribers between
// their first and last call.
inline constexpr int kDefaultSubscribersInFlight = 32;

struct InFlightSetting {
    int subscribers = kDefaultSubscribersInFlight;
    // A value present but not a REG_DWORD from 1 to 64: what is wrong with
    // it, for whoever can tell the user (the default is used).
    std::optional<Text> problem{};
};

// Reads the machine's value; the default where there is none. Raises nothing.
InFlightSetting ReadSubscribersInFlight(IRegistry& registry);

}  // namespace fw
