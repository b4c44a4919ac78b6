#pragma once
#include "platform/Text.h"

namespace fw {

class IProcessControl {
public:
    virtual ~IProcessControl() = default;
    // Ends the program at once: no further statement of the caller runs, no
    // window gets its unload events, open files are closed by the system.
    // Fakes used by tests may return; real code never does.
    virtual void EndProgram() = 0;
    // Starts the system's own Notepad (by its full path, never through the
    // search path) on the file, maximized and focused, without waiting for
    // it. Raises AppError when it cannot be started.
    virtual void OpenInNotepad(const Text& path) = 0;
    // Starts the batch file `script`, given by its full path and never
    // looked for elsewhere, with the command line `commandLine` (which
    // begins with the script's quoted path), minimized and focused, without
    // waiting for it. Raises AppError when it cannot be started, a missing
    // file included.
    virtual void StartScriptMinimized(const Text& script, const Text& commandLine) = 0;
    // Opens the address with the system's default handler for web addresses
    // (default action, no parameters, `folder` as working directory, the
    // main window as owner), shown. False when the system could not; no
    // error is raised.
    virtual bool OpenWebAddress(const Text& address, const Text& folder) = 0;
    // Opens a file in the program the system associates with its type: the
    // same default action of the shell as a web address takes.
    virtual bool OpenWithItsProgram(const Text& path, const Text& folder) { return OpenWebAddress(path, folder); }
};

}  // namespace fw
