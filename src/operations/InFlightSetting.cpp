/*
 * Fetches the machine's number of subscribers in flight and hands back a usable one in each case:
 * the stored value, or the default with a description of what is wrong when the value is unusable.
 */
#include "operations/InFlightSetting.h"

#include <cstdint>

#include "operations/BulkRun.h"

namespace fw {

InFlightSetting ReadSubscribersInFlight(IRegistry& registry) {
    InFlightSetting out;
    RegKey key = 0;
    try {
        if (registry.OpenKey(kHKeyLocalMachine, kMachineSettingsKey, &key) != 0) return out;
        uint32_t type = 0;
        uint8_t data[4] = {};
        uint32_t size = sizeof data;
        const int32_t read = registry.QueryValue(key, kSubscribersInFlightValue, &type, data, &size);
        // Closed before the result is examined, so the returns below need no cleanup of their own.
        registry.CloseKey(key);
        if (read == 2) return out;  // no such value
        // Put together lowest byte first, as a REG_DWORD is stored: 10 00 00 00 in hex gives 16.
        const uint32_t value = uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
                               uint32_t{data[3]} << 24;
        // 0 and 65 both end here, leaving the default in place.
        if (read != 0 || type != kRegDword || size != sizeof data || value < kMinSubscribersInFlight ||
            value > kMaxSubscribersInFlight) {
            out.problem = u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Ferrowind\\SubscribersInFlight is not a REG_DWORD from " +
                          ToDecimal(kMinSubscribersInFlight) + u" to " + ToDecimal(kMaxSubscribersInFlight) + u"; " +
                          ToDecimal(kDefaultSubscribersInFlight) + u" are kept in flight.";
            return out;
        }
        out.subscribers = static_cast<int>(value);
    } catch (const std::exception&) {
    }
    return out;
}

}  // namespace fw
