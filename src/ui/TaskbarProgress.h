#pragma once
// The window's taskbar button as a progress display (ITaskbarList3): the
// run's progress in the normal colour, red once a row has failed, nothing
// once the run has ended. Where the shell offers no taskbar list (an older
// system, a shell without one) every call does nothing.
#include <windows.h>
#include <shobjidl.h>

#include <cstdint>

#include "win32/ComPtr.h"

namespace fw::ui {

class TaskbarProgress {
public:
    void Attach(HWND window) { window_ = window; }
    void Show(int64_t done, int64_t total, bool failed);
    void Clear();

private:
    // Made on first use: the button exists once the window has been shown.
    ITaskbarList3* List();

    HWND window_ = nullptr;
    ComPtr<ITaskbarList3> list_;
    bool tried_ = false;
    bool shown_ = false;
    TBPFLAG state_ = TBPF_NOPROGRESS;
};

}  // namespace fw::ui
