/*
 * Tells a run the local time, who and where it is, and which folder takes its records. The
 * calendar derives clock fields and zone offset from one UTC reading. A process is marked by id
 * plus creation time, which IsRunning later compares with the process now holding that id. Path
 * works out the runs folder, and Prepare creates it or resets its access list, throwing on
 * failure.
 */
#include "win32/Win32RunPlace.h"

#define SECURITY_WIN32
#include <aclapi.h>
#include <sddl.h>
#include <secext.h>
#include <shlobj.h>

#include "win32/WideText.h"
#include "win32/Win32Error.h"

namespace fw {
namespace {

int64_t FileTimeValue(const FILETIME& t) {
    return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

// The creation time of a process handle; 0 when it cannot be read.
int64_t CreationTime(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return FileTimeValue(created);
}

// LocalFree on scope exit.
struct LocalMemory {
    HLOCAL memory = nullptr;
    ~LocalMemory() {
        if (memory) LocalFree(memory);
    }
};

Text ProgramDataFolder() {
    PWSTR path = nullptr;
    const HRESULT hr = SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &path);
    if (FAILED(hr)) {
        // The shell function wants its pointer freed after a failure too; null does no harm here.
        CoTaskMemFree(path);
        throw AppError(static_cast<int32_t>(hr), u"The common application data folder cannot be found.");
    }
    Text folder = FromWide(path);
    CoTaskMemFree(path);
    return folder;
}

}  // namespace

CalendarTime Win32Calendar::LocalNow() {
    constexpr int64_t kTicksPerMinute = 600'000'000;  // FILETIME counts 100 ns
    FILETIME now;
    GetSystemTimeAsFileTime(&now);  // no system call: read from a shared page
    const int64_t utc = FileTimeValue(now);
    const int offset = zone_.OffsetAt(utc / kTicksPerMinute, [] {
        TIME_ZONE_INFORMATION zone;
        const DWORD which = GetTimeZoneInformation(&zone);
        // Windows defines UTC as local time plus bias, hence the minus at the end: Bias -60 with
        // DaylightBias -60 in summer makes -120, so the offset is 120 minutes. Without daylight
        // saving Bias counts alone, and a failed call gives UTC.
        LONG bias = zone.Bias;
        if (which == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
        if (which == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
        if (which == TIME_ZONE_ID_INVALID) bias = 0;
        return static_cast<int>(-bias);
    });
    // The local time from the same offset, so the two always agree.
    const uint64_t local = static_cast<uint64_t>(utc + offset * kTicksPerMinute);
    const FILETIME localTime{static_cast<DWORD>(local & 0xFFFFFFFFU), static_cast<DWORD>(local >> 32)};
    SYSTEMTIME t{};
    if (!FileTimeToSystemTime(&localTime, &t)) GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, offset};
}

Text Win32RunIdentity::UserName() {
    wchar_t name[512];
    ULONG size = ARRAYSIZE(name);
    if (GetUserNameExW(NameSamCompatible, name, &size)) return FromWide(name, size);
    DWORD plain = ARRAYSIZE(name);
    if (!GetUserNameW(name, &plain)) RaiseLastError();
    // GetUserNameW counts the terminating NUL in its size, unlike the call above, so that size is
    // not used as the length.
    return FromWide(name);
}

Text Win32RunIdentity::MachineName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = ARRAYSIZE(name);
    if (!GetComputerNameW(name, &size)) RaiseLastError();
    return FromWide(name, size);
}

ProcessMark Win32RunIdentity::ThisProcess() {
    return {GetCurrentProcessId(), CreationTime(GetCurrentProcess())};
}

bool Win32RunIdentity::IsRunning(const ProcessMark& process) {
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process.id);
    // Refused access still proves that a process with this id exists, so it counts as running, its
    // creation time unchecked.
    if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    // An exited process can be opened while a handle to it remains, hence the exit code. The
    // creation time tells a reused id from the marked process; a mark with started 0 goes by id
    // alone.
    const bool alive = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE &&
                       (process.started == 0 || CreationTime(h) == process.started);
    CloseHandle(h);
    return alive;
}

Win32RunsFolder::Win32RunsFolder() : base_() {}

Text Win32RunsFolder::Path() {
    const Text base = base_.empty() ? ProgramDataFolder() : base_;
    return base + u"\\Ferrowind\\Runs";
}

Text Win32RunsFolder::Prepare() {
    const Text runs = Path();
    // CreateDirectoryW makes one level only, so the parent comes first.
    const Text parent = runs.substr(0, runs.find_last_of(u'\\'));
    if (!CreateDirectoryW(Wide(parent), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) RaiseLastError();

    LocalMemory descriptor;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kRunsFolderSddl, SDDL_REVISION_1,
                                                              reinterpret_cast<PSECURITY_DESCRIPTOR*>(&descriptor.memory),
                                                              nullptr))
        RaiseLastError();
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor.memory, FALSE};
    // Folder and access list are made in one step, so a new folder never stands with inherited
    // access.
    if (CreateDirectoryW(Wide(runs), &attributes)) return runs;
    if (GetLastError() != ERROR_ALREADY_EXISTS) RaiseLastError();
    // A folder made by someone else (or before): its access list is set
    // again, so no record is ever written where others can read it.
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    if (!GetSecurityDescriptorDacl(descriptor.memory, &present, &dacl, &defaulted)) RaiseLastError();
    std::wstring path(Wide(runs));
    // dacl points into the descriptor's memory, which must outlive this call. The protected flag
    // keeps out entries inherited from the parent. The error is the return value, not
    // GetLastError.
    const DWORD status = SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT,
                                               DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                               nullptr, nullptr, dacl, nullptr);
    if (status != ERROR_SUCCESS) throw Win32ErrorToAppError(status);
    return runs;
}

}  // namespace fw
