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
};

}  // namespace fw
