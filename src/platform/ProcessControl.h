#pragma once

namespace fw {

class IProcessControl {
public:
    virtual ~IProcessControl() = default;
    // Ends the program at once: no further statement of the caller runs, no
    // window gets its unload events, open files are closed by the system.
    // Fakes used by tests may return; real code never does.
    virtual void EndProgram() = 0;
};

}  // namespace fw
