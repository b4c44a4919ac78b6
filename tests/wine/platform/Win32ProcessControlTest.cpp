#include "win32/Win32ProcessControl.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fakes/FakeFiles.h"
#include "support/UpdateCheck.h"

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

    // Returns at once: a call that waited for Notepad would never come back,
    // since the test ends Notepad only after it.
    Win32ProcessControl process;
    process.OpenInNotepad(Text(reinterpret_cast<const char16_t*>(file.c_str())));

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

// The start-up hook against real scripts: a folder whose name has blanks and
// an ampersand, and a planted test.bat in the current folder that must never
// run in its place.
class UpdateScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        base_ = std::filesystem::path(temp) / L"ferrowind script test";
        std::filesystem::remove_all(base_);
        program_ = base_ / L"Program Files & Tools" / L"Ferrowind";
        elsewhere_ = base_ / L"current";
        std::filesystem::create_directories(program_);
        std::filesystem::create_directories(elsewhere_);
        wchar_t cwd[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, cwd);
        oldCwd_ = cwd;
        // A script of the same name where the search path would find it.
        WriteScript(elsewhere_ / L"test.bat", elsewhere_ / L"planted ran.txt");
        SetCurrentDirectoryW(elsewhere_.c_str());
    }
    void TearDown() override {
        SetCurrentDirectoryW(oldCwd_.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(base_, ignored);
    }

    // A script that writes its arguments, each in brackets, to `output`.
    static void WriteScript(const std::filesystem::path& script, const std::filesystem::path& output) {
        std::ofstream(script, std::ios::binary) << "@echo off\r\necho [%0] [%1] [%2] [%3]> \"" << output.string()
                                                 << "\"\r\n";
    }
    // The file's text once the script has written its whole line (each of
    // the scripts here writes one line, CR LF at its end); empty when it has
    // not within `tries` looks.
    static std::string WaitForFile(const std::filesystem::path& file, int tries) {
        std::string text;
        for (int i = 0; i < tries; ++i) {
            if (std::filesystem::exists(file)) {
                std::ifstream in(file, std::ios::binary);
                std::ostringstream s;
                s << in.rdbuf();
                text = s.str();
                if (text.ends_with("\r\n")) return text;
            }
            Sleep(100);
        }
        return text;
    }
    FakeFiles Files() const {
        FakeFiles files;
        files.programFolder = Text(reinterpret_cast<const char16_t*>(program_.wstring().c_str()));
        return files;
    }

    std::filesystem::path base_, program_, elsewhere_;
    std::wstring oldCwd_;
    Win32ProcessControl process_;
};

TEST_F(UpdateScriptTest, RunsTheProgramFoldersScriptWithTheVersionAndTheAddress) {
    WriteScript(program_ / L"test.bat", program_ / L"ran.txt");
    FakeFiles files = Files();
    LaunchUpdateScript(files, process_, {3, 0, 19}, u"127.0.0.1:8080");

    const std::string ran = WaitForFile(program_ / L"ran.txt", 150);
    EXPECT_EQ(ran, "[\"" + (program_ / L"test.bat").string() +
                       "\"] [3.0.19] [http://127.0.0.1:8080/APP_ferrowind_30.htm] []\r\n");
    EXPECT_FALSE(std::filesystem::exists(elsewhere_ / L"planted ran.txt"));
}

TEST_F(UpdateScriptTest, WithoutTheScriptNothingRunsAndNothingIsRaised) {
    FakeFiles files = Files();
    EXPECT_NO_THROW(LaunchUpdateScript(files, process_, {3, 0, 19}, u"127.0.0.1:8080"));
    // The adapter itself reports the missing file; the hook swallows it.
    const Text script = files.programFolder + u"\\test.bat";
    EXPECT_THROW(process_.StartScriptMinimized(script, u"\"" + script + u"\" 3.0.19 x"), AppError);
    EXPECT_EQ(WaitForFile(elsewhere_ / L"planted ran.txt", 15), "");
}

// The hook starts the script and goes on: a script that never ends holds
// neither the caller nor anything after it, and a folder named test.bat is
// passed over in silence.
TEST_F(UpdateScriptTest, AScriptThatWaitsForeverDoesNotHoldTheCaller) {
    const std::filesystem::path started = program_ / L"started.txt", release = program_ / L"release.txt",
                                finished = program_ / L"finished.txt";
    // Waits for a file only the test makes; ping is the interpreter's only pause.
    std::ofstream(program_ / L"test.bat", std::ios::binary)
        << "@echo off\r\necho started> \"" << started.string() << "\"\r\n:wait\r\nif exist \""
        << release.string() << "\" goto done\r\nping -n 2 127.0.0.1 > nul\r\ngoto wait\r\n:done\r\necho finished> \""
        << finished.string() << "\"\r\n";
    FakeFiles files = Files();
    EXPECT_NO_THROW(LaunchUpdateScript(files, process_, {3, 0, 19}, u"127.0.0.1:8080"));
    EXPECT_NE(WaitForFile(started, 150), "");
    EXPECT_FALSE(std::filesystem::exists(finished)) << "the caller went on only once the script ended";
    std::ofstream(release) << "go";
    EXPECT_NE(WaitForFile(finished, 150), "");  // ends it, so no interpreter outlives the test
}

TEST_F(UpdateScriptTest, AFolderNamedLikeTheScriptIsPassedOverInSilence) {
    std::filesystem::create_directories(program_ / L"test.bat");
    FakeFiles files = Files();
    EXPECT_NO_THROW(LaunchUpdateScript(files, process_, {3, 0, 19}, u"127.0.0.1:8080"));
    const Text script = files.programFolder + u"\\test.bat";
    EXPECT_THROW(process_.StartScriptMinimized(script, u"\"" + script + u"\" 3.0.19 x"), AppError);
    EXPECT_EQ(WaitForFile(elsewhere_ / L"planted ran.txt", 15), "");
}

TEST_F(UpdateScriptTest, AFolderWithAPercentSignIsRefused) {
    const std::filesystem::path odd = base_ / L"100%PATH%";
    std::filesystem::create_directories(odd);
    WriteScript(odd / L"test.bat", odd / L"ran.txt");
    const Text script = Text(reinterpret_cast<const char16_t*>((odd / L"test.bat").wstring().c_str()));
    EXPECT_THROW(process_.StartScriptMinimized(script, u"\"" + script + u"\" 3.0.19 x"), AppError);
    EXPECT_EQ(WaitForFile(odd / L"ran.txt", 10), "");
}

TEST(Win32ProcessControl, ScriptsRunInTheSystemsInterpreterTakingTheLineAsItIs) {
    EXPECT_EQ(ScriptInterpreterCommandLine(u"C:\\windows\\system32", u"\"C:\\a b\\test.bat\" 3.0.19 http://h/p"),
              u"\"C:\\windows\\system32\\cmd.exe\" /d /v:off /s /c \"\"C:\\a b\\test.bat\" 3.0.19 http://h/p\"");
}

}  // namespace
}  // namespace fw
