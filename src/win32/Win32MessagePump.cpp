#include "win32/Win32MessagePump.h"

namespace fw {

void Win32MessagePump::DoEvents() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The program is ending; the main loop must still see it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (preTranslate_ && preTranslate_(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool Win32MessagePump::InputMayBePending() {
    const double now = clock_.MonotonicSeconds();
    if (lastLook_ && now - *lastLook_ < kNoInputStandsSeconds) return false;
    // Down now (high bit) or pressed since the last look (low bit).
    for (const int key : {VK_LBUTTON, VK_ESCAPE}) {
        if (GetAsyncKeyState(key) & 0x8001) {
            lastLook_.reset();
            return true;
        }
    }
    lastLook_ = now;
    return false;
}

void Win32MessagePump::WaitForMessage(uint32_t maxMilliseconds) {
    // MWMO_INPUTAVAILABLE: wake for messages already in the queue too, not
    // only for ones that arrive after the call.
    MsgWaitForMultipleObjectsEx(0, nullptr, maxMilliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

}  // namespace fw
