#pragma once
// The UI driver's script: one action per line, words separated by blanks,
// words with blanks in double quotes ("" inside for a quote); '#' starts a
// comment line. Each action gives one JSON object: "action", "args", "ok",
// what it read, and "error" when it failed. docs/testing.md lists the
// actions.
#include <windows.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "WindowDriver.h"

namespace fw::drive {

struct Action {
    std::string verb;  // empty for a blank or comment line
    std::vector<std::wstring> args;
};

// False, with the reason, for a line that is not a well-formed action.
bool ParseAction(const std::string& utf8Line, Action* action, std::string* error);

std::string Utf8(const std::wstring& text);
std::wstring Wide(const std::string& utf8);

class Driver {
public:
    explicit Driver(DWORD timeoutMs = 20000) : timeout_(timeoutMs) {}
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Drives this process (its main window is found by the first action
    // that needs it, or by "attach").
    void Attach(DWORD process);
    // Where uidriver-menus.dll lies, when not beside this program.
    void SetMenuReader(const std::wstring& path) { menuReader_ = path; }

    nlohmann::ordered_json Do(const Action& action);
    // Parses and carries out one line; a bad line gives ok false.
    nlohmann::ordered_json Do(const std::string& utf8Line);

private:
    HWND Current();
    // The control captioned `caption`, or with `beside` kinds the nearest
    // of them right of it; waits until it is there (and enabled).
    HWND WaitForControl(const std::wstring& caption, const std::vector<ControlKind>& beside, bool mustBeEnabled,
                        std::string* error);
    HWND Grid(std::string* error);
    int RowWith(HWND grid, const std::wstring& text);

    DWORD timeout_;
    DWORD process_ = 0;
    HANDLE handle_ = nullptr;
    HWND main_ = nullptr;
    HWND current_ = nullptr;
    std::wstring menuReader_;
};

}  // namespace fw::drive
