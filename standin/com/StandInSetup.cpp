/*
 * Carries out the setup requests by writing HKEY_LOCAL_MACHINE, the channel through which servers
 * in other processes learn their fixture, journal, state and latency. Each request is first tried
 * against the model, by loading the fixture, switching a throwaway server or parsing the patterns,
 * so that bad input raises before the first write. State and latency requests then move the shared
 * counter last, since running servers reread the values only when it has moved. The fixture's own
 * registry entries go into the chosen views, while the configuration always goes into both.
 */
#include "com/StandInSetup.h"

#include <vector>

#include "com/AnsiPath.h"
#include "com/RegistryViews.h"
#include "com/StandInIds.h"
#include "com/StateCounter.h"
#include "model/Latency.h"
#include "model/StandIn.h"
#include "win32/Win32Error.h"
#include "win32/WideText.h"

namespace standin::com {
namespace {

// Registry functions return their error code directly, so it is taken from the status and not from
// GetLastError.
void Check(LSTATUS status) {
    if (status != ERROR_SUCCESS) throw fw::Win32ErrorToAppError(static_cast<DWORD>(status));
}

// Converts in two passes, the first only measuring. Empty text returns early because
// MultiByteToWideChar treats a length of 0 as an error; a failed measurement also gives an empty
// string.
std::wstring FromAnsi(const std::string& s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
    return out;
}

std::vector<REGSAM> Views(ViewChoice choice) {
    switch (choice) {
        case ViewChoice::Bits32:
            return {KEY_WOW64_32KEY};
        case ViewChoice::Bits64:
            return {KEY_WOW64_64KEY};
        case ViewChoice::Both:
            return {KEY_WOW64_64KEY, KEY_WOW64_32KEY};
        case ViewChoice::Own:
            break;
    }
    return {OwnView()};
}

// The program reads these with the 8-bit functions, so they are written with them.
void WriteValue(const RegistryValue& v, REGSAM view) {
    RegKey key = RegKey::Create(HKEY_LOCAL_MACHINE, FromAnsi(v.path), view);
    // A null name addresses the key's default value.
    const char* name = v.name.empty() ? nullptr : v.name.c_str();
    switch (v.type) {
        case REG_SZ:
            // The size counts the terminating null, which REG_SZ data should include: "abc" is
            // written as 4 bytes. Binary data below is written at its exact length.
            Check(RegSetValueExA(key.Get(), name, 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(v.text.c_str()),
                                 static_cast<DWORD>(v.text.size() + 1)));
            break;
        case REG_BINARY:
            Check(RegSetValueExA(key.Get(), name, 0, REG_BINARY,
                                 reinterpret_cast<const BYTE*>(v.text.data()),
                                 static_cast<DWORD>(v.text.size())));
            break;
        case REG_DWORD: {
            const DWORD number = v.number;
            Check(RegSetValueExA(key.Get(), name, 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&number), sizeof number));
            break;
        }
        default:
            throw fw::AppError(kErrBadFixture,
                               fw::FromUtf8("Registry value type " + std::to_string(v.type) +
                                            " is not supported (" + v.path + "\\" + v.name + ")"));
    }
}

// Both views are written so that 32-bit and 64-bit servers find the same configuration, whichever
// view the fixture's own keys went to.
void WriteConfig(const wchar_t* name, const std::wstring& value) {
    for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY})
        RegKey::Create(HKEY_LOCAL_MACHINE, kConfigKey, view).SetString(name, value);
}

}  // namespace

void ApplyFixture(const std::wstring& fixturePath, const std::wstring& journalPath,
                  ViewChoice views) {
    // No journal here: only the server writes to it.
    const auto server = Server::FromFile(ToAnsiPath(fixturePath));
    // The result is dropped; the call is made for the error it can raise, before anything is
    // written.
    ToAnsiPath(journalPath);  // the server will have to open it
    const RegistrySetup setup = server->Registry();
    for (REGSAM view : Views(views)) {
        // Removal comes first, so a key listed both for removal and for creation ends up present
        // without its old contents.
        for (const auto& k : setup.removeKeys) DeleteTree(HKEY_LOCAL_MACHINE, FromAnsi(k), view);
        for (const auto& k : setup.keys) RegKey::Create(HKEY_LOCAL_MACHINE, FromAnsi(k), view);
        for (const auto& v : setup.values) WriteValue(v, view);
    }
    WriteConfig(kFixtureValue, fixturePath);
    WriteConfig(kJournalValue, journalPath);
    // A new fixture starts as it says: no state, its own latency.
    for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        RegKey config = RegKey::Create(HKEY_LOCAL_MACHINE, kConfigKey, view);
        config.DeleteValue(kStateValue);
        config.DeleteValue(kLatencyMsValue);
        config.DeleteValue(kLatencyOnValue);
    }
}

void SetLatency(uint32_t ms, const std::wstring& patterns) {
    const std::string utf8 = fw::ToUtf8(fw::FromWide(patterns.data(), patterns.size()));
    LatencyFromText(ms, utf8);  // a pattern that names no member raises here, not in the server
    WriteConfig(kLatencyMsValue, std::to_wstring(ms));
    WriteConfig(kLatencyOnValue, patterns);
    // Moved only after both values are written: a server that saw the new count too early could
    // read the old values and not look again until the next request.
    StateCounter requests;
    if (requests) requests.Increment();
}

void RequestState(const std::wstring& name) {
    RegKey config = RegKey::Open(HKEY_LOCAL_MACHINE, kConfigKey, KEY_QUERY_VALUE | OwnView());
    // A missing key, a missing value and an empty value all end in the same error.
    const std::wstring fixture = config ? config.GetString(kFixtureValue).value_or(L"") : L"";
    if (fixture.empty())
        throw fw::AppError(kErrFixtureFile,
                           u"No fixture is configured: run standin-setup --fixture first");
    // The switch is tried on a server loaded just for this and discarded at once, so an unknown
    // name raises before the value is written.
    Server::FromFile(ToAnsiPath(fixture))
        ->SwitchState(fw::ToUtf8(fw::FromWide(name.data(), name.size())));
    WriteConfig(kStateValue, name);
    // Running clients look at the value only once the count has moved.
    StateCounter requests;
    // With no client running, the counter is created here and vanishes again with this object.
    // Nothing is lost, because a client that starts later reads the value as it loads.
    if (requests) requests.Increment();
}

}  // namespace standin::com
