#pragma once
// What standin-setup does, kept apart from its command line so the tests can
// call it too.
#include <cstdint>
#include <string>

namespace standin::com {

enum class ViewChoice { Own, Bits32, Bits64, Both };

// Loads the fixture (a bad one raises fw::AppError and changes nothing), writes
// the registry it wants into the chosen views of HKEY_LOCAL_MACHINE (absent
// keys removed first), and points the server at the fixture and journal in
// the configuration key of both views; a state requested earlier is cleared,
// so the next client starts in the fixture's first state.
void ApplyFixture(const std::wstring& fixturePath, const std::wstring& journalPath,
                  ViewChoice views);

// Checks that the configured fixture defines the state, then writes it as
// the value "State" (both views) and moves the StateCounter, so running
// clients pick it up before their next call.
void RequestState(const std::wstring& name);

// Makes the server slow: every call, or those of the "Kind.Member" patterns
// given (separated by commas), waits `ms` milliseconds, in place of the
// fixture's latency. Running clients pick it up before their next call, as
// they do a state. Checks the patterns against the model's names first.
void SetLatency(uint32_t ms, const std::wstring& patterns);

}  // namespace standin::com
