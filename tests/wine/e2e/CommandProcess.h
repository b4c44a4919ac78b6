#pragma once
// FerrowindCmd.exe run as a scheduled task or a script runs it: arguments
// given as UTF-16, standard output and error read from pipes (in the ANSI
// code page the program writes to them), the exit code kept.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/WineStandIn.h"

namespace fw::testing {

inline std::wstring FromAnsi(const std::string& bytes) {
    if (bytes.empty()) return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
    return out;
}

struct CommandResult {
    DWORD code = 0xFFFFFFFF;
    std::string outBytes;
    std::wstring out, err;
};

class CommandProcess {
public:
    explicit CommandProcess(const std::vector<std::wstring>& args) {
        std::wstring line = L"\"" + test_support::WinePath(FERROWINDCMD_EXE) + L"\"";
        for (const auto& a : args) line += L" \"" + a + L"\"";  // no argument here holds a quote
        Start(std::move(line));
    }
    // A whole command line as given, the program's path first (a shell's
    // line, say).
    struct Line {
        std::wstring text;
    };
    explicit CommandProcess(Line line) { Start(std::move(line.text)); }
    ~CommandProcess() {
        if (started_ && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info_.hProcess, 99);
        if (outReader_.joinable()) outReader_.join();
        if (errReader_.joinable()) errReader_.join();
        CloseHandle(outRead_);
        CloseHandle(errRead_);
        if (started_) {
            CloseHandle(info_.hProcess);
            CloseHandle(info_.hThread);
        }
    }
    CommandProcess(const CommandProcess&) = delete;
    CommandProcess& operator=(const CommandProcess&) = delete;

    // Ctrl+C as the console delivers it: a thread of the program's own
    // starting at the system's control routine. Under Wine no console of a
    // test can raise it, so the test raises it the console's way.
    bool SendCtrlC() const {
        auto routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernelbase.dll"), "CtrlRoutine")));
        if (!routine) return false;
        const HANDLE thread = CreateRemoteThread(info_.hProcess, nullptr, 0, routine,
                                                 reinterpret_cast<LPVOID>(static_cast<ULONG_PTR>(CTRL_C_EVENT)), 0,
                                                 nullptr);
        if (!thread) return false;
        CloseHandle(thread);
        return true;
    }

    // Until standard output holds `text` or the program ended; true when it does.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return out_.find(text) != std::string::npos || outClosed_; }) &&
               out_.find(text) != std::string::npos;
    }

    CommandResult Finish(DWORD limitMs = 120000) {
        CommandResult r;
        if (!started_) return r;
        EXPECT_EQ(WaitForSingleObject(info_.hProcess, limitMs), WAIT_OBJECT_0) << "FerrowindCmd did not end";
        GetExitCodeProcess(info_.hProcess, &r.code);
        TerminateProcess(info_.hProcess, 99);  // only if it did not end in time
        outReader_.join();
        errReader_.join();
        r.outBytes = out_;
        r.out = FromAnsi(out_);
        r.err = FromAnsi(err_);
        return r;
    }

private:
    void Start(std::wstring line) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE outWrite = nullptr, errWrite = nullptr;
        EXPECT_TRUE(CreatePipe(&outRead_, &outWrite, &inherit, 0));
        EXPECT_TRUE(CreatePipe(&errRead_, &errWrite, &inherit, 0));
        SetHandleInformation(outRead_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(errRead_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = outWrite;
        si.hStdError = errWrite;
        started_ = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &info_);
        EXPECT_TRUE(started_) << GetLastError();
        CloseHandle(outWrite);
        CloseHandle(errWrite);
        outReader_ = std::thread([this] { Drain(outRead_, out_); });
        errReader_ = std::thread([this] { Drain(errRead_, err_); });
    }

    void Drain(HANDLE pipe, std::string& into) {
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            const std::lock_guard lock(mutex_);
            into.append(buffer, got);
            changed_.notify_all();
        }
        const std::lock_guard lock(mutex_);
        if (&into == &out_) outClosed_ = true;
        changed_.notify_all();
    }

    HANDLE outRead_ = nullptr, errRead_ = nullptr;
    PROCESS_INFORMATION info_{};
    bool started_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string out_, err_;
    bool outClosed_ = false;
    std::thread outReader_, errReader_;
};

inline CommandResult RunCommand(const std::vector<std::wstring>& args) { return CommandProcess(args).Finish(); }

// The lines of a text, each without its CR LF.
inline std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find(L"\r\n", at);
        if (end == std::wstring::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

}  // namespace fw::testing
