#pragma once
// The stand-in Mervane server: the public face of the portable directory
// model that both transports (direct calls in native tests, the in-process
// COM server under Wine) serve.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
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

// Applied in this order: removeKeys, then keys, then values (a value's key is
// created with it). The model always lists "Software\\Ostrel" in removeKeys,
// so whatever the fixture does not name is absent.
struct RegistrySetup {
    std::vector<std::string> keys;       // keys to create (even without values)
    std::vector<RegistryValue> values;   // values to write
    std::vector<std::string> removeKeys; // keys the fixture wants absent (deleted with subkeys)
};

class Journal;  // appends one JSON line per call that changes anything

// Where journal lines go besides memory: a file kept open for appending,
// which another process may read at any time and which a crash loses no
// whole line of.
class JournalOutput {
public:
    virtual ~JournalOutput() = default;
    // One whole line, its newline included, in one write; false when it failed.
    virtual bool Append(std::string_view line) = 0;
};

// Opens a journal path for appending (created when absent, kept as it is
// otherwise), raising fw::AppError(kErrFixtureFile) when it cannot.
using JournalOpener = std::function<std::unique_ptr<JournalOutput>(const std::string& path)>;

// The portable opener: a C stream in append mode, flushed after each line.
std::unique_ptr<JournalOutput> OpenJournalStream(const std::string& path);

// The walk NewEnum() gives on the model's enumerators and searches, with what
// IEnumVARIANT adds to fw::LateEnum. It holds its own position, starts before
// the first object, gives what the object's Next would give, and passes over
// objects removed while it runs.
class Walk : public fw::LateEnum {
public:
    virtual void Reset() = 0;
    // A walk of its own from the same position.
    virtual std::unique_ptr<Walk> Clone() const = 0;
};

// Every object the model hands out is also one of these: a transport that
// knows the VARIANT type each argument arrived as (VARTYPE numbers, in
// argument order) passes them on for the journal. Call gives the types of the
// values themselves.
class TypedCallee {
public:
    virtual fw::Variant CallTyped(fw::TextView member, fw::CallKind kind, std::span<fw::Arg> args,
                                  std::span<const uint16_t> types) = 0;

protected:
    ~TypedCallee() = default;
};

class Server {
public:
    virtual ~Server() = default;

    // Loads a fixture (JSON text). journalPath may be empty: lines are then kept
    // in memory only (JournalLines). A good fixture's journal is opened with
    // open (OpenJournalStream by default). Raises fw::AppError on a bad fixture.
    static std::shared_ptr<Server> FromJson(std::string_view fixtureJson,
                                            const std::string& journalPath = {},
                                            const JournalOpener& open = OpenJournalStream);
    static std::shared_ptr<Server> FromFile(const std::string& fixturePath,
                                            const std::string& journalPath = {},
                                            const JournalOpener& open = OpenJournalStream);

    // The objects behind the two ProgIDs.
    virtual fw::ObjectRef NewDirectoryManager() = 0;
    virtual fw::ObjectRef NewServerControl() = 0;

    // What the fixture says the registry must hold.
    virtual RegistrySetup Registry() const = 0;

    // Switches to a named next state of the fixture (faults armed or removed,
    // objects removed) while clients hold objects. Raises fw::AppError
    // (kErrBadFixture) for a name the fixture does not define.
    virtual void SwitchState(std::string_view name) = 0;

    // Every journal line written so far (also appended to the journal file).
    virtual std::vector<std::string> JournalLines() const = 0;

    // The names of the fixture's next states, in name order.
    virtual std::vector<std::string> StateNames() const = 0;

    // Replaces the fixture's latency: calls wait `ms` milliseconds before
    // they are answered, all of them or those of the "Kind.Member" patterns
    // listed (separated by commas). Raises fw::AppError (kErrBadFixture) for
    // a pattern that names no member.
    virtual void SetLatency(uint32_t ms, std::string_view patterns) = 0;

    // Told, on the caller's thread, after each call answered late (once its
    // wait is over): a test learns that a slow walk is under way by it,
    // whichever calls the walk makes.
    virtual void OnLateAnswer(std::function<void()> told) = 0;
};

// The kind of an object the model handed out ("Subscriber",
// "SubscriberEnumerator", "NotifierService", ...; the same names fault rules
// use), or empty for an object the model did not make.
std::string_view KindOf(const fw::LateObject& obj);

// The members an object of the model answers to, spelled as the model spells
// them (a transport's name table); empty for an object the model did not make.
std::vector<std::string_view> MemberNames(const fw::LateObject& obj);

// The type an object the model made publishes, as a number: one per kind of
// object, as real automation servers publish one type per interface (a kind
// whose members the fixture's "enumeration" section switched off publishes
// another, as its members differ). None for an object the model did not make,
// or when the fixture says {"typeInfo": false} (a server that publishes no
// type information).
std::optional<size_t> PublishedType(const fw::LateObject& obj);
// Every member name of every kind, kind by kind in the model's order: a
// transport that gives them DISPIDs in this order gives the same DISPIDs in
// every process.
std::vector<std::string_view> AllMemberNames();

// Error numbers the model raises, signed as fw::AppError carries them.
inline constexpr int32_t kDispMemberNotFound = static_cast<int32_t>(0x80020003U);
inline constexpr int32_t kDispTypeMismatch = static_cast<int32_t>(0x80020005U);
inline constexpr int32_t kDispUnknownName = static_cast<int32_t>(0x80020006U);
inline constexpr int32_t kDispBadIndex = static_cast<int32_t>(0x8002000BU);
inline constexpr int32_t kDispBadParamCount = static_cast<int32_t>(0x8002000EU);
// E_UNEXPECTED: a call out of order.
inline constexpr int32_t kErrUnexpected = static_cast<int32_t>(0x8000FFFFU);
// E_INVALIDARG: an argument value the member does not take.
inline constexpr int32_t kErrInvalidArg = static_cast<int32_t>(0x80070057U);
// E_FAIL: a fault rule that gives no number.
inline constexpr int32_t kErrInjectedDefault = static_cast<int32_t>(0x80004005U);
// A fixture that does not fit; the description names the place.
inline constexpr int32_t kErrBadFixture = static_cast<int32_t>(0x80070057U);
// A fixture file that cannot be read, a journal that cannot be appended to.
inline constexpr int32_t kErrFixtureFile = static_cast<int32_t>(0x80070002U);

}  // namespace standin
