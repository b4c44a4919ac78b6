#pragma once
// The stand-in Mervane server: the public face of the portable directory
// model that both transports (direct calls in native tests, the in-process
// COM server under Wine) serve.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LateObject.h"

namespace standin {

// A registry value the fixture wants present before the program starts.
struct RegistryValue {
    std::string path;   // under HKEY_LOCAL_MACHINE, e.g. "Software\\Ostrel\\"
    std::string name;   // value name; empty = the key's default value
    uint32_t type = 1;  // 1 text, 4 32-bit integer, 3 binary
    std::string text;   // type 1 (ANSI), or raw bytes for type 3
    uint32_t number = 0;
};

struct RegistrySetup {
    std::vector<std::string> keys;       // keys to create (even without values)
    std::vector<RegistryValue> values;   // values to write
    std::vector<std::string> removeKeys; // keys the fixture wants absent (deleted with subkeys)
};

class Journal;  // appends one JSON line per call that changes anything

class Server {
public:
    virtual ~Server() = default;

    // Loads a fixture (JSON text). journalPath may be empty: lines are then kept
    // in memory only (JournalLines). Raises fw::AppError on a bad fixture.
    static std::shared_ptr<Server> FromJson(std::string_view fixtureJson, const std::string& journalPath = {});
    static std::shared_ptr<Server> FromFile(const std::string& fixturePath, const std::string& journalPath = {});

    // The objects behind the two ProgIDs.
    virtual fw::ObjectRef NewDirectoryManager() = 0;
    virtual fw::ObjectRef NewServerControl() = 0;

    // What the fixture says the registry must hold.
    virtual RegistrySetup Registry() const = 0;

    // Switches to a named next state of the fixture (faults armed or removed,
    // objects removed) while clients hold objects.
    virtual void SwitchState(std::string_view name) = 0;

    // Every journal line written so far (also appended to the journal file).
    virtual std::vector<std::string> JournalLines() const = 0;
};

}  // namespace standin
