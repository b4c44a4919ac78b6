#pragma once
// Everything one loaded fixture shares: the directory, the armed faults, the
// journal, the named next states and the registry block. Every object the
// model hands out keeps the core alive and takes its lock for each call, so a
// state switch from another thread never meets a call half done.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Directory.h"
#include "Faults.h"
#include "Journal.h"
#include "Latency.h"
#include "StandIn.h"

namespace standin {

struct NextState {
    std::string name;
    std::optional<int32_t> serverState;
    bool clearFaults = false;
    std::vector<std::string> disarm;
    std::vector<Fault> faults;
    std::vector<ObjectAddress> remove;
};

// Which ways of walking the enumerators and searches offer (the fixture's
// "enumeration" section); a member switched off is unknown to clients.
struct Enumeration {
    bool newEnum = true;  // _NewEnum
    bool next = true;     // Next
};

struct Core {
    std::mutex lock;
    Directory dir;
    FaultTable faults;
    Journal journal;
    std::vector<NextState> states;
    RegistrySetup registry;
    Enumeration enumeration;
    bool typeInfo = true;  // objects publish their kind as a type (the fixture's "typeInfo")
    Latency latency;       // how long calls wait before they are answered
    std::function<void()> answeredLate;  // told after each call that waited
};

}  // namespace standin
