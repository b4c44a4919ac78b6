// uidriver.exe: carries out a script of UI actions on a running program and
// prints one JSON line per action. Stops at the first action that fails.
//   uidriver [--pid N] [--timeout MS] [SCRIPT]     (no SCRIPT or "-": standard input)
// Exit code: 0 every action succeeded, 1 an action failed, 2 bad usage.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "Script.h"

namespace {

int Usage(const char* why) {
    std::fprintf(stderr, "uidriver: %s\nusage: uidriver [--pid N] [--timeout MS] [SCRIPT]\n", why);
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    DWORD pid = 0, timeout = 20000;
    std::wstring script;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if ((arg == L"--pid" || arg == L"--timeout") && i + 1 < argc) {
            const DWORD value = static_cast<DWORD>(wcstoul(argv[++i], nullptr, 10));
            (arg == L"--pid" ? pid : timeout) = value;
        } else if (arg.starts_with(L"--")) {
            return Usage("unknown option");
        } else if (script.empty()) {
            script = arg;
        } else {
            return Usage("one script only");
        }
    }
    std::ifstream file;
    if (!script.empty() && script != L"-") {
        file.open(script.c_str(), std::ios::binary);
        if (!file) return Usage("cannot read the script");
    }
    std::istream& in = file.is_open() ? static_cast<std::istream&>(file) : std::cin;

    fw::drive::Driver driver(timeout);
    if (pid) driver.Attach(pid);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        fw::drive::Action action;
        std::string error;
        nlohmann::ordered_json result;
        if (!fw::drive::ParseAction(line, &action, &error)) {
            result = {{"line", lineNumber}, {"ok", false}, {"error", error}};
        } else if (action.verb.empty()) {
            continue;
        } else {
            result = {{"line", lineNumber}};
            result.update(driver.Do(action));
        }
        std::cout << result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
        if (!result["ok"].get<bool>()) return 1;
    }
    return 0;
}
