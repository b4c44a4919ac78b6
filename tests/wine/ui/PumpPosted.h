#pragma once
// Runs what a test posted, as the window's message loop would. A WM_QUIT
// left by a closed window is dropped, so it cannot end a later test's
// message box.
#include <windows.h>

namespace fw::ui {

inline void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace fw::ui
