// Starts one contender and times its three jobs from outside, printing one
// line of key=value pairs (milliseconds, bytes).
//
//   bench_driver.exe program EXE       Ferrowind.exe, driven through its window
//   bench_driver.exe floor EXE LOG     bench_floor.exe, which reports its own marks
//   bench_driver.exe peer SCRIPT LOG   the VBScript under cscript.exe, likewise
//
// Start-up counts from CreateProcess. The program's jobs: start-up until the
// main window is shown with its lists filled; "All Subscribers" added until
// the command returns; the logout run over every ticked row (from Yes on the
// question before it, where the program asks one) until its summary box shows. Memory is the program's, read from outside.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "WindowDriver.h"
#include "ui/layout/MainWindowRes.h"
#include "ui/layout/MainWindowLayout.h"

namespace {

using namespace fw::mainwin;

constexpr DWORD kTimeoutMs = 30 * 60 * 1000;
constexpr wchar_t kProgramLog[] = L"c:\\Ferrowind.log";

double Ms(LONGLONG ticks) {
    static const double perMs = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart) / 1000.0;
    }();
    return static_cast<double>(ticks) / perMs;
}

LONGLONG Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "bench_driver: %s\n", what);
    std::fflush(stderr);
    ExitProcess(1);
}

PROCESS_INFORMATION Start(std::wstring cmd) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        Fail("CreateProcess failed");
    return pi;
}

// Polls a condition every 10 ms: each poll asks the Wine server, which the
// program under test shares, so polling faster would slow the program down.
template <class Condition>
bool Until(Condition condition, DWORD ms = kTimeoutMs) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (!condition()) {
        if (GetTickCount64() >= end) return false;
        Sleep(10);
    }
    return true;
}

// A visible top-level window of the process with this class, found as the
// UI driver finds one.
HWND Visible(DWORD pid, const wchar_t* cls) {
    for (HWND w : fw::drive::WindowsOfProcess(pid))
        if (lstrcmpiW(fw::drive::ClassOf(w).c_str(), cls) == 0) return w;
    return nullptr;
}

LRESULT Send(HWND hwnd, UINT msg, WPARAM w = 0, LPARAM l = 0) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(hwnd, msg, w, l, SMTO_NORMAL, kTimeoutMs, &result)) Fail("a message timed out");
    return static_cast<LRESULT>(result);
}

// Answers the run's two boxes: OK to the summary, Cancel to "View output log now?".
void AnswerBoxes(const PROCESS_INFORMATION& pi, HWND summary) {
    PostMessageW(summary, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    Until([&] { return !IsWindow(summary); });
    HWND question = nullptr;
    if (!Until([&] { return (question = Visible(pi.dwProcessId, L"#32770")) != nullptr; }))
        Fail("no question after the summary");
    PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    Until([&] { return !IsWindow(question); });
}

int CountLines(const wchar_t* path, const char* containing) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(containing) != std::string::npos) ++n;
    return n;
}

unsigned long long Bytes(SIZE_T n) { return n; }

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// The process's processor time so far (user and kernel), in ms: what its own
// work cost, whatever else the machine was doing meanwhile.
double CpuMs(HANDLE process) {
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(process, &created, &ended, &kernel, &user)) return -1;
    auto ticks = [](const FILETIME& t) { return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

int Program(const std::wstring& exe) {
    DeleteFileW(kProgramLog);
    const LONGLONG launched = Now();
    PROCESS_INFORMATION pi = Start(L"\"" + exe + L"\"");
    HWND main = nullptr;
    auto ctl = [&](Id id) { return GetDlgItem(main, IDC_MAIN_FIRST + id); };
    if (!Until([&] {
            if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) Fail("the program ended during start-up");
            if (!main) main = Visible(pi.dwProcessId, L"FerrowindMain");
            return main && SendMessageW(ctl(comSubscribersCOS), CB_GETCOUNT, 0, 0) > 0 &&
                   SendMessageW(ctl(comSubscribersDL), CB_GETCOUNT, 0, 0) > 0;
        }))
        Fail("no main window with its lists");
    const LONGLONG shown = Now();

    PROCESS_MEMORY_COUNTERS base{};
    base.cb = sizeof base;
    GetProcessMemoryInfo(pi.hProcess, &base, sizeof base);

    Send(ctl(optSubscriberAll), BM_CLICK);
    const LONGLONG addStart = Now();
    Send(ctl(cmdAddToGrid), BM_CLICK);
    const LONGLONG added = Now();
    const LRESULT rows = Send(ctl(gridSubscribers), LVM_GETITEMCOUNT);
    PROCESS_MEMORY_COUNTERS afterAdd{};
    afterAdd.cb = sizeof afterAdd;
    GetProcessMemoryInfo(pi.hProcess, &afterAdd, sizeof afterAdd);

    LONGLONG runStart = Now();
    double runCpu = CpuMs(pi.hProcess);
    PostMessageW(ctl(cmdLogOutUsers), BM_CLICK, 0, 0);
    HWND summary = nullptr;
    if (!Until([&] { return (summary = Visible(pi.dwProcessId, L"#32770")) != nullptr; }))
        Fail("no summary after the logout run");
    // A program that asks before the run: the run starts with Yes.
    if (GetDlgItem(summary, IDYES)) {
        runStart = Now();
        runCpu = CpuMs(pi.hProcess);
        PostMessageW(summary, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
        Until([&] { return !IsWindow(summary); });
        if (!Until([&] { return (summary = Visible(pi.dwProcessId, L"#32770")) != nullptr; }))
            Fail("no summary after the logout run");
    }
    const LONGLONG ranOut = Now();
    const double logoutCpu = CpuMs(pi.hProcess) - runCpu;
    wchar_t text[512] = {};
    for (int i = 0; i < 200 && !text[0]; ++i) {
        if (HWND label = GetDlgItem(summary, 0xFFFF)) GetWindowTextW(label, text, 512);
        if (!text[0]) Sleep(5);
    }
    AnswerBoxes(pi, summary);

    PROCESS_MEMORY_COUNTERS end{};
    end.cb = sizeof end;
    GetProcessMemoryInfo(pi.hProcess, &end, sizeof end);
    PostMessageW(main, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 99);

    std::printf(
        "startup_ms=%.1f add_ms=%.1f logout_ms=%.1f logout_cpu_ms=%.1f rows=%lld logged_out=%d base_private=%llu "
        "add_private=%llu peak_private=%llu base_ws=%llu peak_ws=%llu summary=\"%s\"\n",
        Ms(shown - launched), Ms(added - addStart), Ms(ranOut - runStart), logoutCpu, static_cast<long long>(rows),
        CountLines(kProgramLog, "Logged user out"), Bytes(base.PagefileUsage), Bytes(afterAdd.PagefileUsage),
        Bytes(end.PeakPagefileUsage), Bytes(base.WorkingSetSize), Bytes(end.PeakWorkingSetSize), Narrow(text).c_str());
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 0;
}

// The floor and the peer write their own marks; the driver adds the launch.
int SelfTimed(const std::wstring& cmd, const std::wstring& log, const std::wstring& marksPath, bool seconds) {
    DeleteFileW(log.c_str());
    DeleteFileW(marksPath.c_str());
    SYSTEMTIME local;
    const LONGLONG launched = Now();
    GetLocalTime(&local);
    const double launchedOfDay =
        local.wHour * 3600.0 + local.wMinute * 60.0 + local.wSecond + local.wMilliseconds / 1000.0;
    PROCESS_INFORMATION pi = Start(cmd);
    if (WaitForSingleObject(pi.hProcess, kTimeoutMs) != WAIT_OBJECT_0) Fail("the contender did not end");
    PROCESS_MEMORY_COUNTERS mem{};
    mem.cb = sizeof mem;
    GetProcessMemoryInfo(pi.hProcess, &mem, sizeof mem);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    if (code != 0) Fail("the contender failed");
    std::ifstream in{std::filesystem::path(marksPath)};
    double startup, add, logout;
    long long rows = 0;
    if (seconds) {
        // cscript's Timer: seconds since midnight, local time.
        double ready, added, loggedOut;
        if (!(in >> ready >> added >> loggedOut >> rows)) Fail("no marks");
        startup = (ready - launchedOfDay) * 1000;
        add = (added - ready) * 1000;
        logout = (loggedOut - added) * 1000;
    } else {
        long long start, ready, added, loggedOut, frequency;
        if (!(in >> start >> ready >> added >> loggedOut >> frequency >> rows)) Fail("no marks");
        startup = Ms(ready - launched);
        add = Ms(added - ready);
        logout = Ms(loggedOut - added);
    }
    std::printf("startup_ms=%.1f add_ms=%.1f logout_ms=%.1f rows=%lld logged_out=%d peak_private=%llu peak_ws=%llu\n",
                startup, add, logout, rows, CountLines(log.c_str(), "Logged user out"), Bytes(mem.PeakPagefileUsage),
                Bytes(mem.PeakWorkingSetSize));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_driver.exe program EXE | floor EXE LOG | peer SCRIPT LOG\n");
        return 2;
    }
    const std::wstring mode = argv[1], target = argv[2];
    if (mode == L"program") return Program(target);
    if (argc < 4) Fail("the floor and the peer need a log path");
    const std::wstring log = argv[3], marks = log + L".marks";
    if (mode == L"floor") return SelfTimed(L"\"" + target + L"\" \"" + log + L"\" \"" + marks + L"\"", log, marks, false);
    if (mode == L"peer")
        return SelfTimed(L"cscript.exe //nologo \"" + target + L"\" \"" + log + L"\" \"" + marks + L"\"", log, marks,
                         true);
    Fail("unknown mode");
}
