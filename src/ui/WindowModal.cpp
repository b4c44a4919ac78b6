// The modal loop: the window's own keys, every other message dispatched,
// until the window goes or says it is done.
#include "ui/WindowBase.h"

namespace fw::ui {

void WindowBase::RunModal(const ModalArgs& args) {
    if (args.owner) EnableWindow(args.owner, FALSE);
    args.show();
    MSG msg;
    while (hwnd_ && args.open()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // for the main loop
            break;
        }
        if (got < 0) break;
        if (hwnd_ && args.dialogKeys() && TranslateKeys(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (args.owner) {
        EnableWindow(args.owner, TRUE);
        SetActiveWindow(args.owner);
    }
}

void WindowBase::RunModalFocused(HWND owner, HWND focus) {
    if (!hwnd_) return;
    RunModal({.owner = owner, .show = [this, focus] {
                  ShowWindow(hwnd_, SW_SHOW);
                  SetForegroundWindow(hwnd_);
                  SetFocus(focus);
              }});
}

void WindowBase::CloseModal(HWND owner) {
    if (owner) EnableWindow(owner, TRUE);
    DestroyWindow(hwnd_);
}

}  // namespace fw::ui
