/*
 * Each case fills a fake registry, reads the in-flight setting from it through
 * ReadSubscribersInFlight, and compares the number returned and whether a problem came with it.
 */
#include "operations/InFlightSetting.h"

#include <gtest/gtest.h>

#include <functional>

#include "fakes/FakeRegistry.h"

namespace fw {
namespace {

TEST(InFlightSetting, TheMachinesValueOrTheDefaultWithTheReason) {
    struct Case {
        const char* what;
        std::function<void(FakeRegistry&)> set;
        int expected;
        // True where a value is present but unusable; a missing key or value gives the default
        // with no problem.
        bool problem;
    };
    // The cases pin both ends of the range: 1 and 64 are taken, 0 and 65 fall back to the default.
    // The lower-case name in "1" holds the lookup to ignoring case.
    const Case cases[] = {
        {"no key", [](FakeRegistry&) {}, kDefaultSubscribersInFlight, false},
        {"key without the value", [](FakeRegistry& r) { r.AddKey("SOFTWARE\\Ferrowind"); },
         kDefaultSubscribersInFlight, false},
        {"8", [](FakeRegistry& r) { r.SetDword("SOFTWARE\\Ferrowind", "SubscribersInFlight", 8); }, 8, false},
        {"1", [](FakeRegistry& r) { r.SetDword("SOFTWARE\\Ferrowind", "subscribersinflight", 1); }, 1, false},
        {"64", [](FakeRegistry& r) { r.SetDword("SOFTWARE\\Ferrowind", "SubscribersInFlight", 64); }, 64, false},
        {"0", [](FakeRegistry& r) { r.SetDword("SOFTWARE\\Ferrowind", "SubscribersInFlight", 0); },
         kDefaultSubscribersInFlight, true},
        {"65", [](FakeRegistry& r) { r.SetDword("SOFTWARE\\Ferrowind", "SubscribersInFlight", 65); },
         kDefaultSubscribersInFlight, true},
        {"-1", [](FakeRegistry& r) { r.SetDword("SOFTWARE\\Ferrowind", "SubscribersInFlight", 0xFFFFFFFFu); },
         kDefaultSubscribersInFlight, true},
        {"text", [](FakeRegistry& r) { r.SetText("SOFTWARE\\Ferrowind", "SubscribersInFlight", "8"); },
         kDefaultSubscribersInFlight, true},
        {"two bytes", [](FakeRegistry& r) { r.SetValue("SOFTWARE\\Ferrowind", "SubscribersInFlight", kRegBinary, {8, 0}); },
         kDefaultSubscribersInFlight, true},
    };
    for (const Case& c : cases) {
        // A new registry for each case, so no value set by an earlier one is found.
        FakeRegistry registry;
        c.set(registry);
        const InFlightSetting setting = ReadSubscribersInFlight(registry);
        EXPECT_EQ(setting.subscribers, c.expected) << c.what;
        // Only the presence of a problem is compared, not its wording.
        EXPECT_EQ(setting.problem.has_value(), c.problem) << c.what;
    }
}

}  // namespace
}  // namespace fw
