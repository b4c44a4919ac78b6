#pragma once
// The names under which the stand-in server is found: its two classes (the
// ProgIDs are the tool's own settings, so the tool finds the stand-in exactly
// as it finds the real server) and the configuration key that the setup tool
// writes and the server reads.
#include <windows.h>

#include "core/ServerProgIds.h"

namespace standin::com {

// {E372085B-F603-4F4C-A56F-F3F8CA8FA96C}
inline constexpr CLSID kDirectoryManagerClsid = {
    0xe372085b, 0xf603, 0x4f4c, {0xa5, 0x6f, 0xf3, 0xf8, 0xca, 0x8f, 0xa9, 0x6c}};
// {D96299A1-4AF7-48F9-B93C-F3648B3E0735}
inline constexpr CLSID kServerControlClsid = {
    0xd96299a1, 0x4af7, 0x48f9, {0xb9, 0x3c, 0xf3, 0x64, 0x8b, 0x3e, 0x07, 0x35}};

inline constexpr const char16_t* kDirectoryManagerProgId = fw::kDirectoryManagerProgId;
inline constexpr const char16_t* kServerControlProgId = fw::kServerControlProgId;

// Under HKEY_LOCAL_MACHINE, written in both registry views.
inline constexpr wchar_t kConfigKey[] = L"Software\\Ferrowind StandIn";
inline constexpr wchar_t kFixtureValue[] = L"Fixture";  // Windows path of the fixture (JSON)
inline constexpr wchar_t kJournalValue[] = L"Journal";  // Windows path of the journal file
inline constexpr wchar_t kStateValue[] = L"State";      // the fixture state wanted now
// The setup tool's latency, which replaces the fixture's: milliseconds as
// decimal text, and the "Kind.Member" patterns it applies to (empty: all).
inline constexpr wchar_t kLatencyMsValue[] = L"LatencyMs";
inline constexpr wchar_t kLatencyOnValue[] = L"LatencyOn";

// Named shared memory: a counter of state requests (see StateCounter.h).
inline constexpr wchar_t kStateCounterName[] = L"Local\\Ferrowind StandIn State Requests";

// Named shared memory: a counter of the calls answered late (the fixture's or
// the setup's latency), moved as each one's wait ends. Tests wait on it for
// a slow walk to be under way.
inline constexpr wchar_t kLateAnswersName[] = L"Local\\Ferrowind StandIn Late Answers";

// EXCEPINFO.bstrSource of every error the stand-in raises.
inline constexpr char16_t kErrorSource[] = u"Mervane stand-in";

}  // namespace standin::com
