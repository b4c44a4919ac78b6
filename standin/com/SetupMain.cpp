// standin-setup: prepares a Windows (or Wine) registry for the stand-in server.
//   standin-setup --fixture FILE --journal FILE [--view 32|64|both]
//   standin-setup --state NAME
#include <windows.h>

#include <cstdio>
#include <string>

#include "com/StandInSetup.h"
#include "platform/AppError.h"
#include "win32/WideText.h"

namespace {

int Usage() {
    std::fputs(
        "usage: standin-setup --fixture FILE --journal FILE [--view 32|64|both]\n"
        "       standin-setup --state NAME\n",
        stderr);
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    using namespace standin::com;
    std::wstring fixture, journal, state, view;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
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

    try {
        if (!state.empty() && fixture.empty() && journal.empty() && view.empty()) {
            RequestState(state);
        } else if (!fixture.empty() && !journal.empty() && state.empty()) {
            ApplyFixture(fixture, journal, views);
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
