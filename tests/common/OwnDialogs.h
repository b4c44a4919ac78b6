#pragma once
// Finding and answering this process's own dialogs from a watcher thread,
// while the test's thread sits in the dialog's modal loop.
#include <windows.h>
#include <dlgs.h>

#include <functional>
#include <string>
#include <thread>

namespace fw::testing {

struct OwnDialogSearch {
    DWORD process;
    HWND found;
};

inline BOOL CALLBACK MatchOwnDialog(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<OwnDialogSearch*>(param);
    wchar_t cls[16] = {};
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    GetClassNameW(window, cls, 16);
    if (process == search->process && IsWindowVisible(window) && std::wstring(cls) == L"#32770") {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// A visible #32770 window of this process, or null.
inline HWND FindOwnDialog() {
    OwnDialogSearch search{GetCurrentProcessId(), nullptr};
    EnumWindows(MatchOwnDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline std::wstring TextOf(HWND window) {
    wchar_t buffer[1024] = {};
    GetWindowTextW(window, buffer, 1024);
    return buffer;
}

// Waits (up to 20 s) for the next dialog and hands it to `answer` on the
// watcher thread; `answer` reads it and closes it.
inline std::thread AnswerNextDialog(std::function<void(HWND)> answer) {
    return std::thread([answer = std::move(answer)] {
        for (int i = 0; i < 400; ++i) {
            if (HWND box = FindOwnDialog()) {
                answer(box);
                return;
            }
            Sleep(50);
        }
    });
}

// The name box of a file dialog: a combo box's edit in the explorer style,
// a plain edit in the old one.
inline HWND FileDialogNameBox(HWND dialog) {
    if (HWND combo = GetDlgItem(dialog, cmb13)) return combo;
    return GetDlgItem(dialog, edt1);
}

// Waits (up to 20 s) until a file dialog, of this process or another, has
// filled its controls: it is shown (which follows its initialisation), has
// its name box, and its thread answers a message again.
inline bool WaitForFileDialogFilled(HWND dialog) {
    for (int i = 0; i < 400; ++i) {
        DWORD_PTR ignored = 0;
        if (IsWindowVisible(dialog) && FileDialogNameBox(dialog) &&
            SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &ignored) != 0)
            return true;
        if (!IsWindow(dialog)) return false;
        Sleep(50);
    }
    return false;
}

inline void PressButton(HWND dialog, int id) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

}  // namespace fw::testing
