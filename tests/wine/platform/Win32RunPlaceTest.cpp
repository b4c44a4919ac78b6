// The run records' Win32 adapters: the records folder and its access list
// (Administrators and SYSTEM only, inherited by what is written inside,
// nothing inherited from above, set again on a folder someone else made),
// the calendar against the system's clock, and a process known gone.
#include "win32/Win32RunPlace.h"

#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include <cstdlib>
#include <set>
#include <string>

#include "win32/WideText.h"

namespace fw {
namespace {

const Text kBase = u"c:\\FerrowindRunPlaceTest";

// The folder's access list as (SID text, access mask, inheritance flags), and whether it is protected.
struct Dacl {
    std::set<std::tuple<std::wstring, DWORD, BYTE>> aces;
    bool isProtected = false;
};

Dacl DaclIn(PSECURITY_DESCRIPTOR descriptor, PACL dacl) {
    Dacl out;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    out.isProtected = (control & SE_DACL_PROTECTED) != 0;
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace)) continue;
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
        LPWSTR sid = nullptr;
        ConvertSidToStringSidW(&allowed->SidStart, &sid);
        out.aces.insert({sid ? sid : L"?", allowed->Mask, allowed->Header.AceFlags});
        LocalFree(sid);
    }
    return out;
}

// Upstream Wine keeps no access list on a file: it makes one up from the
// Unix mode bits, so a list read back there says nothing of what was set.
bool AccessListsKept() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr;
}

Dacl DaclOf(const Text& path) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    std::wstring p(Wide(path));
    EXPECT_EQ(GetNamedSecurityInfoW(p.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                    nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    if (!descriptor) return {};
    Dacl out = DaclIn(descriptor, dacl);
    LocalFree(descriptor);
    return out;
}

const std::set<std::tuple<std::wstring, DWORD, BYTE>> kAdminsAndSystem = {
    {L"S-1-5-32-544", FILE_ALL_ACCESS, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE},
    {L"S-1-5-18", FILE_ALL_ACCESS, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE},
};

class Win32RunPlaceTest : public ::testing::Test {
protected:
    void SetUp() override { TearDown(); }
    void TearDown() override {
        DeleteFileW(Wide(kBase + u"\\Ferrowind\\Runs\\x.csv"));
        RemoveDirectoryW(Wide(kBase + u"\\Ferrowind\\Runs"));
        RemoveDirectoryW(Wide(kBase + u"\\Ferrowind"));
        RemoveDirectoryW(Wide(kBase));
    }
};

// The list the adapter hands to the system, as the system reads it.
TEST(Win32RunPlace, TheListGrantsAdministratorsAndSystemAloneAndInheritsNothing) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(kRunsFolderSddl, SDDL_REVISION_1, &descriptor,
                                                                     nullptr));
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted));
    ASSERT_TRUE(present);
    const Dacl list = DaclIn(descriptor, dacl);
    LocalFree(descriptor);
    EXPECT_TRUE(list.isProtected);
    EXPECT_EQ(list.aces, kAdminsAndSystem);
}

TEST_F(Win32RunPlaceTest, TheFolderIsMadeForAdministratorsAndSystemOnly) {
    ASSERT_TRUE(CreateDirectoryW(Wide(kBase), nullptr));
    Win32RunsFolder folder(kBase);
    EXPECT_EQ(folder.Path(), kBase + u"\\Ferrowind\\Runs");
    ASSERT_EQ(folder.Prepare(), kBase + u"\\Ferrowind\\Runs");
    EXPECT_NE(GetFileAttributesW(Wide(folder.Path())) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // Prepared again: the same folder.
    EXPECT_EQ(folder.Prepare(), folder.Path());
    if (!AccessListsKept()) GTEST_SKIP() << "Wine keeps no access lists on files; checked on Windows";
    const Dacl made = DaclOf(folder.Path());
    EXPECT_TRUE(made.isProtected);
    EXPECT_EQ(made.aces, kAdminsAndSystem);
}

TEST_F(Win32RunPlaceTest, AFolderSomeoneElseMadeGetsTheListAgain) {
    ASSERT_TRUE(CreateDirectoryW(Wide(kBase), nullptr));
    ASSERT_TRUE(CreateDirectoryW(Wide(kBase + u"\\Ferrowind"), nullptr));
    PSECURITY_DESCRIPTOR open = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;OICI;FA;;;WD)", SDDL_REVISION_1, &open,
                                                                     nullptr));
    SECURITY_ATTRIBUTES everyone{};
    everyone.nLength = sizeof everyone;
    everyone.lpSecurityDescriptor = open;
    ASSERT_TRUE(CreateDirectoryW(Wide(kBase + u"\\Ferrowind\\Runs"), &everyone));
    LocalFree(open);

    Win32RunsFolder folder(kBase);
    ASSERT_EQ(folder.Prepare(), folder.Path());  // the list set again is accepted
    if (!AccessListsKept()) GTEST_SKIP() << "Wine keeps no access lists on files; checked on Windows";
    const Dacl after = DaclOf(folder.Path());
    EXPECT_TRUE(after.isProtected);
    EXPECT_EQ(after.aces, kAdminsAndSystem);
}

// Local time as a count of seconds, for comparing calendar times.
int64_t LocalSeconds(int year, int month, int day, int hour, int minute, int second) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    FILETIME f;
    EXPECT_TRUE(SystemTimeToFileTime(&t, &f));
    return static_cast<int64_t>((static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime) / 10'000'000;
}

int64_t LocalSeconds(const SYSTEMTIME& t) {
    return LocalSeconds(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
}

TEST(Win32RunPlace, TheCalendarsTimeAndOffsetAgreeWithTheSystemsWhenTheZoneIsKept) {
    // The zone's offset is kept between calls: the first call reads it,
    // the next ones within the minute use it. Both must give the system's
    // local time, and the offset must be the one between local and UTC.
    Win32Calendar calendar;
    for (int call = 0; call < 3; ++call) {
        SYSTEMTIME before, utc, after;
        GetLocalTime(&before);
        GetSystemTime(&utc);
        const CalendarTime now = calendar.LocalNow();
        GetLocalTime(&after);
        const int64_t at = LocalSeconds(now.year, now.month, now.day, now.hour, now.minute, now.second);
        EXPECT_GE(at, LocalSeconds(before)) << "call " << call;
        EXPECT_LE(at, LocalSeconds(after)) << "call " << call;
        const int64_t offset = (LocalSeconds(before) - LocalSeconds(utc)) / 60;
        EXPECT_LE(std::abs(now.utcOffsetMinutes - offset), 1) << "call " << call;  // the seconds between the reads
    }
}

TEST(Win32RunPlace, TheCalendarIsTheSystemsLocalTimeAndAProcessGoneIsNotRunning) {
    SYSTEMTIME before;
    GetLocalTime(&before);
    const CalendarTime now = Win32Calendar().LocalNow();
    EXPECT_EQ(now.year, before.wYear);
    EXPECT_EQ(now.month, before.wMonth);
    EXPECT_GE(now.utcOffsetMinutes, -14 * 60);
    EXPECT_LE(now.utcOffsetMinutes, 14 * 60);

    Win32RunIdentity identity;
    EXPECT_FALSE(identity.MachineName().empty());
    EXPECT_FALSE(identity.UserName().empty());
    const ProcessMark self = identity.ThisProcess();
    EXPECT_EQ(self.id, GetCurrentProcessId());
    EXPECT_NE(self.started, 0);
    EXPECT_TRUE(identity.IsRunning(self));
    // The same id with another start: a later process that got the id.
    EXPECT_FALSE(identity.IsRunning({self.id, self.started + 1}));

    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    wchar_t command[] = L"cmd.exe /c exit 0";
    ASSERT_TRUE(CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi));
    FILETIME created, exited, kernel, user;
    GetProcessTimes(pi.hProcess, &created, &exited, &kernel, &user);
    const ProcessMark child{pi.dwProcessId,
                            static_cast<int64_t>((static_cast<uint64_t>(created.dwHighDateTime) << 32) |
                                                 created.dwLowDateTime)};
    WaitForSingleObject(pi.hProcess, 20000);
    EXPECT_FALSE(identity.IsRunning(child));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

}  // namespace
}  // namespace fw
