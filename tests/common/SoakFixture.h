#pragma once
// A generated directory for the fault soak: subscribers of every shape the
// runs meet (lamp strings "x", numbers, too short, absent; no device; no
// identifier or one that is not found; an object that is no subscriber;
// twin aliases), a next state "faults" that arms random failures at every
// call site the runs make, and a next state "gone" that removes some of the
// subscribers. The same seed gives the same fixture on every platform.
#include <cstdint>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

namespace fw::test_support {

struct SoakPlan {
    int subscribers = 3000;
    uint32_t seed = 20031214;
    int rulesPerSite = 20;
};

struct SoakFixture {
    nlohmann::json fixture;
    int faultRules = 0;
    int removed = 0;
};

inline SoakFixture MakeSoakFixture(const SoakPlan& plan) {
    std::mt19937 rng(plan.seed);
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
    char name[32];
    SoakFixture out;
    nlohmann::json subscribers = nlohmann::json::array();
    for (int k = 0; k < plan.subscribers; ++k) {
        std::snprintf(name, sizeof name, "s%05d", k);
        nlohmann::json s = {{"alias", name}, {"extension", std::to_string(10000 + k)}};
        switch (pick(12)) {
            case 0: s["mwi"] = "x"; break;
            case 1: s["mwi"] = "X"; break;
            case 2: s["mwi"] = std::to_string(20000 + k); break;
            case 3: s["mwi"] = "7"; break;  // too short to send
            case 4: s["mwi"] = true; break;  // a device without lamp string
            case 5: s["mwi"] = false; break;  // no device
            case 6: s["mwi"] = "x"; s["extension"] = ""; break;
            case 7: s["id"] = nullptr; break;  // found again by alias only
            case 8: s["id"] = "2d00410042004300440045004600470048004900"; s["ref"] = s["alias"]; break;
            case 9: s["type"] = 3; break;  // answers as no subscriber
            default: s["mwi"] = "x"; break;
        }
        if (s.contains("id") && s["id"].is_string()) {
            // Distinct bytes per subscriber, an even length the text form does not give back.
            std::snprintf(name, sizeof name, "%04x", k);
            s["id"] = s["id"].get<std::string>() + name;
        }
        if (pick(40) == 0) {  // a twin in another letter case
            nlohmann::json twin = s;
            std::string alias = s["alias"];
            alias[0] = 'S';
            twin["alias"] = alias;
            twin["ref"] = alias + "-twin";
            twin.erase("id");
            subscribers.push_back(std::move(s));
            subscribers.push_back(std::move(twin));
            continue;
        }
        subscribers.push_back(std::move(s));
    }

    // Every member the runs call, with a rough count of calls per row.
    struct Site {
        const char* on;
        int perRow;
    };
    static constexpr Site kSites[] = {
        {"DirectorySession.Root", 1},          {"DirectoryRoot.ObjectById", 1},
        {"DirectoryRoot.Subscribers", 1},      {"SubscriberCollection.FindByAlias", 1},
        {"SubscriberSearch.Count", 1},         {"SubscriberSearch.First", 1},
        {"Subscriber.Get", 1},                 {"Subscriber.MessageWaiting", 1},
        {"MessageWaiting.Devices", 1},         {"MessageWaitingDevices.Item", 1},
        {"MessageWaitingDevice.Get", 1},       {"Subscriber.CallHandler", 1},
        {"CallHandler.Get", 1},                {"NotifierService.Logout", 2},
        {"NotifierService.Resync", 2},         {"MessageWaitingDevice.Set", 4},
        {"MessageWaitingDevice.Commit", 2},    {"Subscriber.Refresh", 2},
    };
    static constexpr const char* kErrors[] = {
        "0x8004010F", "0x8004200C", "0x8004010F", "0x8004200C", "0x80004005",
        "0x800706BA", "0x80070057", "0x80020009", "0x8000FFFF", "0x80004001",
    };
    nlohmann::json faults = nlohmann::json::array();
    for (const Site& site : kSites) {
        for (int r = 0; r < plan.rulesPerSite; ++r) {
            faults.push_back({{"on", site.on},
                              {"nth", 1 + pick(static_cast<uint32_t>(plan.subscribers * site.perRow))},
                              {"error", kErrors[pick(std::size(kErrors))]},
                              {"description", "Injected fault " + std::to_string(faults.size() + 1)}});
        }
    }
    // Every call that concerns a few subscribers fails.
    for (int r = 0; r < plan.rulesPerSite; ++r) {
        std::snprintf(name, sizeof name, "s%05d", static_cast<int>(pick(plan.subscribers)));
        faults.push_back({{"on", "*.*"}, {"ref", name}, {"error", kErrors[pick(std::size(kErrors))]}});
    }
    out.faultRules = static_cast<int>(faults.size());

    nlohmann::json gone = nlohmann::json::array();
    for (int k = 0; k < plan.subscribers; ++k) {
        if (pick(33) != 0) continue;
        std::snprintf(name, sizeof name, "s%05d", k);
        gone.push_back(name);
    }
    out.removed = static_cast<int>(gone.size());

    out.fixture = {{"server", {{"state", 32}, {"homeServerId", 1001}}},
                   {"subscribers", std::move(subscribers)},
                   {"states",
                    {{"faults", {{"faults", std::move(faults)}}},
                     {"gone", {{"remove", {{"subscribers", std::move(gone)}}}}}}}};
    return out;
}

}  // namespace fw::test_support
