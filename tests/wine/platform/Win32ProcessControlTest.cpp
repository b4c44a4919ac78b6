#include "win32/Win32ProcessControl.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace fw {
namespace {

TEST(Win32ProcessControl, NotepadRunsByItsFullPathOnTheQuotedFile) {
    EXPECT_EQ(NotepadCommandLine(u"C:\\windows\\system32", u"c:\\Ferrowind.log"),
              u"\"C:\\windows\\system32\\notepad.exe\" \"c:\\Ferrowind.log\"");
    EXPECT_EQ(NotepadCommandLine(u"C:\\windows\\system32", u"c:\\my logs\\a&b.log"),
              u"\"C:\\windows\\system32\\notepad.exe\" \"c:\\my logs\\a&b.log\"");
}

// A notepad.exe planted in the current folder must not be the one started.
struct FoundWindow {
    DWORD process = 0;
    HWND hwnd = nullptr;
};

BOOL CALLBACK FindNotepad(HWND hwnd, LPARAM lp) {
    auto* found = reinterpret_cast<FoundWindow*>(lp);
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    if (std::wstring(cls) == L"Notepad" && IsWindowVisible(hwnd)) {
        GetWindowThreadProcessId(hwnd, &found->process);
        found->hwnd = hwnd;
        return FALSE;
    }
    return TRUE;
}

TEST(Win32ProcessControl, OpensTheSystemsNotepadMaximizedWithoutWaiting) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring file = std::wstring(temp) + L"ferrowind notepad test.log";
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);

    const DWORD before = GetTickCount();
    Win32ProcessControl process;
    process.OpenInNotepad(Text(reinterpret_cast<const char16_t*>(file.c_str())));
    EXPECT_LT(GetTickCount() - before, 5000u);  // not waited for

    FoundWindow found;
    for (int i = 0; i < 200 && !found.hwnd; ++i) {
        EnumWindows(&FindNotepad, reinterpret_cast<LPARAM>(&found));
        if (!found.hwnd) Sleep(50);
    }
    ASSERT_NE(found.hwnd, nullptr) << "Notepad's window did not appear";
    // The title names the file once Notepad has loaded it.
    std::wstring title;
    for (int i = 0; i < 100 && title.find(L"ferrowind notepad test") == std::wstring::npos; ++i) {
        wchar_t buffer[512] = {};
        GetWindowTextW(found.hwnd, buffer, 512);
        title = buffer;
        if (title.find(L"ferrowind notepad test") == std::wstring::npos) Sleep(50);
    }
    EXPECT_NE(title.find(L"ferrowind notepad test"), std::wstring::npos) << std::string(title.begin(), title.end());
    EXPECT_TRUE(IsZoomed(found.hwnd));

    HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, found.process);
    if (p) {
        TerminateProcess(p, 0);
        WaitForSingleObject(p, 5000);
        CloseHandle(p);
    }
    DeleteFileW(file.c_str());
}

}  // namespace
}  // namespace fw
