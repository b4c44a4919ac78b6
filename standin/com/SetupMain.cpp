// standin-setup: prepares a Windows (or Wine) registry for the stand-in server.
//   standin-setup --fixture FILE --journal FILE [--view 32|64|both]
//   standin-setup --state NAME
//   standin-setup --latency MS [--latency-on Kind.Member,...]   (also with --fixture)
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>

#include "com/StandInSetup.h"
#include "platform/AppError.h"
#include "win32/WideText.h"

namespace {

int Usage() {
    std::fputs(
        "usage: standin-setup --fixture FILE --journal FILE [--view 32|64|both]\n"
        "       standin-setup --state NAME\n"
        "       standin-setup --latency MS [--latency-on Kind.Member,...]\n"
        "  --latency: every call (or those of the members named) waits MS milliseconds;\n"
        "  also with --fixture, and while clients run.\n",
        stderr);
    return 2;
}

}  // namespace

// Options are gathered first and acted on only once the whole line has proved valid, so a usage
// mistake exits with 2 before the registry is touched. A failure while working exits with 1,
// success with 0.
int wmain(int argc, wchar_t** argv) {
    using namespace standin::com;
    // An empty string means "not given", and a repeated option keeps its last value.
    std::wstring fixture, journal, state, view, latency, latencyOn;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        // Every option takes a value, so a trailing option without one is a usage error.
        if (i + 1 >= argc) return Usage();
        const std::wstring value = argv[++i];
        if (arg == L"--fixture")
            fixture = value;
        else if (arg == L"--journal")
            journal = value;
        else if (arg == L"--state")
            state = value;
        else if (arg == L"--view")
            view = value;
        else if (arg == L"--latency")
            latency = value;
        else if (arg == L"--latency-on")
            latencyOn = value;
        else
            return Usage();
    }
    ViewChoice views = ViewChoice::Own;
    if (view == L"32")
        views = ViewChoice::Bits32;
    else if (view == L"64")
        views = ViewChoice::Bits64;
    else if (view == L"both")
        views = ViewChoice::Both;
    else if (!view.empty())
        return Usage();

    // Kept apart from the text so that 0 milliseconds is still a request: "--latency 0" sets a
    // latency, no option leaves it alone.
    std::optional<uint32_t> latencyMs;
    if (!latency.empty()) {
        wchar_t* end = nullptr;
        const unsigned long ms = std::wcstoul(latency.c_str(), &end, 10);
        // The parse must reach the end of the text: "250" passes, "250ms" stops at the "m" and is
        // refused. 60000 itself is still accepted.
        if (*end != L'\0' || ms > 60000) return Usage();
        latencyMs = static_cast<uint32_t>(ms);
    } else if (!latencyOn.empty()) {
        return Usage();
    }

    try {
        // A state goes alone: "--state X --latency 5" matches no branch and ends in the usage
        // text.
        if (!state.empty() && fixture.empty() && journal.empty() && view.empty() && !latencyMs) {
            RequestState(state);
        } else if (!fixture.empty() && !journal.empty() && state.empty()) {
            ApplyFixture(fixture, journal, views);
            // Must follow ApplyFixture, which deletes both latency values from the configuration
            // key.
            if (latencyMs) SetLatency(*latencyMs, latencyOn);
        } else if (latencyMs && fixture.empty() && journal.empty() && state.empty() && view.empty()) {
            SetLatency(*latencyMs, latencyOn);
        } else {
            return Usage();
        }
    } catch (const fw::AppError& e) {
        std::fprintf(stderr, "standin-setup: %s (error %ld)\n", fw::ToUtf8(e.Description()).c_str(),
                     static_cast<long>(e.Number()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "standin-setup: %s\n", e.what());
        return 1;
    }
    return 0;
}
