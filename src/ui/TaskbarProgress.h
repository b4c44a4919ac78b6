#pragma once
// The window's taskbar button as a progress display (ITaskbarList3): the
// run's progress in the normal colour, red once a row has failed, nothing
// once the run has ended. The list is made when the shell says the button
// exists (its "TaskbarButtonCreated" message, again after the shell restarts),
// as the shell asks; until then, and where the shell offers no list, every
// call does nothing.
#include <windows.h>
#include <shobjidl.h>

#include <cstdint>

#include "win32/ComPtr.h"

namespace fw::ui {

class TaskbarProgress {
public:
    // Lets the shell's message through to the window even when the program
    // runs elevated and the shell does not.
    void Attach(HWND window);
    // True for the shell's message, which (re)makes the list.
    bool OnMessage(UINT message);
    void Show(int64_t done, int64_t total, bool failed);
    void Clear();

private:
    HWND window_ = nullptr;
    ComPtr<ITaskbarList3> list_;
    bool shown_ = false;
    TBPFLAG state_ = TBPF_NOPROGRESS;
};

}  // namespace fw::ui
