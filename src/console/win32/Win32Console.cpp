#include "console/win32/Win32Console.h"

#include <algorithm>
#include <atomic>

namespace fw::console {
namespace {

std::atomic<bool>* ctrlCRequest = nullptr;

// Runs on a thread of its own: it only sets the request the run reads
// between two subscribers.
BOOL WINAPI OnCtrl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    if (ctrlCRequest) ctrlCRequest->store(true);
    return TRUE;
}

constexpr size_t kChunk = 8192;  // units a console write takes at once

}  // namespace

Win32Console::Win32Console(ICodePage& codePage)
    : codePage_(codePage), out_(Open(STD_OUTPUT_HANDLE)), err_(Open(STD_ERROR_HANDLE)) {}

Win32Console::Stream Win32Console::Open(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    const bool valid = handle != nullptr && handle != INVALID_HANDLE_VALUE;
    return {valid ? handle : nullptr, valid && GetConsoleMode(handle, &mode) != 0};
}

void Win32Console::Write(const Stream& stream, TextView text) {
    if (!stream.handle) return;
    if (stream.console) {
        for (size_t at = 0; at < text.size();) {
            const DWORD units = static_cast<DWORD>(std::min(kChunk, text.size() - at));
            DWORD written = 0;
            if (!WriteConsoleW(stream.handle, text.data() + at, units, &written, nullptr) || written == 0) return;
            at += written;
        }
        return;
    }
    std::string bytes;
    try {
        bytes = utf8_ ? ToUtf8(text) : codePage_.ToAnsi(text);
    } catch (const std::exception&) {
        return;
    }
    for (size_t at = 0; at < bytes.size();) {
        const DWORD size = static_cast<DWORD>(std::min<size_t>(bytes.size() - at, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(stream.handle, bytes.data() + at, size, &written, nullptr) || written == 0) return;
        at += written;
    }
}

void HandleCtrlC(std::atomic<bool>& stopRequest) {
    ctrlCRequest = &stopRequest;
    // A process started in a new process group has Ctrl+C switched off;
    // the handler is meant to hear it all the same.
    SetConsoleCtrlHandler(nullptr, FALSE);
    SetConsoleCtrlHandler(&OnCtrl, TRUE);
}

}  // namespace fw::console
