/*
 * Copies text into a movable global block and hands that block to the clipboard, freeing it on
 * each path where the clipboard did not take it.
 */
#include "win32/Win32Clipboard.h"

#include <cstring>

namespace fw {

bool PutTextOnClipboard(HWND owner, const Text& text) {
    // The terminating NUL is part of the format: "abc" needs (3 + 1) * 2 = 8 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    void* p = GlobalLock(memory);
    if (!p) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(p, text.c_str(), bytes);
    GlobalUnlock(memory);
    // Opening comes after the block is filled, so a failed allocation leaves the clipboard's old
    // contents alone.
    if (!OpenClipboard(owner)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    // The clipboard owns the memory once it has taken it.
    const bool taken = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!taken) GlobalFree(memory);
    return taken;
}

}  // namespace fw
