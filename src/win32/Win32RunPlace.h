#pragma once
// The run records' machine facts over Win32: the local calendar with the
// zone's bias, the account (DOMAIN\name) and computer names, a process's id
// with its creation time, and the records folder under the common
// application data folder with an access list of Administrators and SYSTEM.
#include <windows.h>

#include "platform/RunPlace.h"

namespace fw {

// The local time is the system's UTC time with the zone's offset, which is
// read again when the UTC minute changes (not for every row).
class Win32Calendar : public ICalendarClock {
public:
    CalendarTime LocalNow() override;

private:
    ZoneOffsetCache zone_;
};

class Win32RunIdentity : public IRunIdentity {
public:
    Text UserName() override;     // GetUserNameExW(NameSamCompatible), else GetUserNameW
    Text MachineName() override;  // GetComputerNameW
    ProcessMark ThisProcess() override;
    // A process that cannot be opened for lack of rights counts as running:
    // a record is called interrupted only when its writer is known gone.
    bool IsRunning(const ProcessMark& process) override;
};

// The access list the records folder gets: full control for the
// Administrators group and SYSTEM, inherited by every file inside, nothing
// inherited from above.
inline constexpr wchar_t kRunsFolderSddl[] = L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)";

class Win32RunsFolder : public IRunsFolder {
public:
    // %ProgramData%\Ferrowind\Runs
    Win32RunsFolder();
    // <base>\Ferrowind\Runs, for tests.
    explicit Win32RunsFolder(Text base) : base_(std::move(base)) {}
    Text Prepare() override;
    Text Path() override;

private:
    Text base_;
};

}  // namespace fw
