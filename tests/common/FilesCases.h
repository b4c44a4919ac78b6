#pragma once
// What the files double must do as the real adapter does, as a table of
// cases over IFiles: each case acts on a scratch folder and gives its outcome
// as text, error numbers included. The native test runs the table against
// FakeFiles; the Wine test runs it against Win32Files and the double side by
// side, so a number the double raises is the one Windows raises.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fakes/FakeFiles.h"
#include "platform/AppError.h"
#include "platform/Files.h"

namespace fw::test_support {

// The platform's numbers (HRESULTs of Win32 errors) the cases expect.
inline constexpr int32_t kFileNotFoundNumber = static_cast<int32_t>(0x80070002U);
inline constexpr int32_t kBadFileNumber = 52;
inline constexpr int32_t kFileAlreadyOpenNumber = 55;

// The step's own outcome, or "error N" when it raises.
inline std::string Outcome(const std::function<std::string()>& step) {
    try {
        return step();
    } catch (const AppError& e) {
        return "error " + std::to_string(e.Number());
    }
}

// Makes the numbered files' writes or closes fail with a Win32 error (0: no
// longer), on whichever side the case runs: the double's injected error, or
// the system call under the adapter.
class FileFaults {
public:
    virtual ~FileFaults() = default;
    virtual void FailWrites(uint32_t win32Error) = 0;
    virtual void FailCloses(uint32_t win32Error) = 0;
};

// The number a Win32 error is raised with (its HRESULT).
constexpr int32_t NumberOfWin32Error(uint32_t error) {
    return static_cast<int32_t>(0x80070000U | (error & 0xFFFFU));
}

// The faults as the double's injected errors.
class FakeFileFaults : public FileFaults {
public:
    explicit FakeFileFaults(FakeFiles& files) : files_(files) {}
    void FailWrites(uint32_t win32Error) override { files_.writeError = ErrorFor(win32Error); }
    void FailCloses(uint32_t win32Error) override { files_.closeError = ErrorFor(win32Error); }

private:
    static std::optional<AppError> ErrorFor(uint32_t win32Error) {
        if (win32Error == 0) return std::nullopt;
        return AppError(NumberOfWin32Error(win32Error), u"injected");
    }
    FakeFiles& files_;
};

struct FilesCase {
    const char* name;
    // Acts on `files` in the empty scratch folder `folder`; several steps'
    // outcomes are joined with " | ".
    std::function<std::string(IFiles& files, const Text& folder, FileFaults& faults)> run;
    std::string expected;
};

inline std::vector<FilesCase> FilesCases() {
    using namespace std::string_literals;
    return {
        {"appending creates a missing file",
         [](IFiles& f, const Text& dir, FileFaults&) {
             const FileNumber n = f.FreeFile();
             f.OpenAppend(n, dir + u"\\log.txt");
             f.WriteLine(n, "one");
             f.WriteLine(n, "");
             f.Close(n);
             return f.ReadAllBytes(dir + u"\\log.txt");
         },
         "one\r\n\r\n"},
        {"appending keeps what the file held, readable while open",
         [](IFiles& f, const Text& dir, FileFaults&) {
             f.WriteAllBytes(dir + u"\\log.txt", "old\r\n");
             f.OpenAppend(7, dir + u"\\log.txt");
             f.WriteLine(7, "new");
             const std::string whileOpen = f.ReadAllBytes(dir + u"\\log.txt");
             f.Close(7);
             return whileOpen;
         },
         "old\r\nnew\r\n"},
        {"every byte kept, a longer file replaced whole",
         [](IFiles& f, const Text& dir, FileFaults&) {
             const std::string raw = "a\0\xFF\x80\r\nb"s;
             f.WriteAllBytes(dir + u"\\a.csv", raw + raw);
             f.WriteAllBytes(dir + u"\\a.csv", raw);
             return std::string(f.ReadAllBytes(dir + u"\\a.csv") == raw ? "same" : "changed");
         },
         "same"},
        {"reading a missing file",
         [](IFiles& f, const Text& dir, FileFaults&) { return Outcome([&] { return f.ReadAllBytes(dir + u"\\missing.csv"); }); },
         "error " + std::to_string(kFileNotFoundNumber)},
        {"file numbers: free, taken, out of range, not open, closed twice",
         [](IFiles& f, const Text& dir, FileFaults&) {
             const Text path = dir + u"\\log.txt";
             std::string out = std::to_string(f.FreeFile());
             f.OpenAppend(1, path);
             out += " | " + std::to_string(f.FreeFile());
             out += " | " + Outcome([&] { f.OpenAppend(1, path); return std::string("ok"); });
             out += " | " + Outcome([&] { f.OpenAppend(0, path); return std::string("ok"); });
             out += " | " + Outcome([&] { f.OpenAppend(512, path); return std::string("ok"); });
             out += " | " + Outcome([&] { f.WriteLine(2, "not open"); return std::string("ok"); });
             out += " | " + Outcome([&] { f.Close(2); return std::string("ok"); });
             f.Close(1);
             out += " | " + Outcome([&] { f.Close(1); return std::string("ok"); });
             out += " | " + Outcome([&] { f.WriteLine(1, "after the close"); return std::string("ok"); });
             out += " | " + std::to_string(f.FreeFile());
             return out;
         },
         "1 | 2 | error 55 | error 52 | error 52 | error 52 | ok | ok | error 52 | 1"},
        {"a file of its own replacing another, then removed; each missing",
         [](IFiles& f, const Text& dir, FileFaults&) {
             const Text path = dir + u"\\a.csv";
             const Text temp = f.CreateTempFile(dir);
             std::string out = std::to_string(f.ReadAllBytes(temp).size());
             out += " | " + std::to_string(f.ListFolder(dir).size());
             f.WriteAllBytes(path, "old");
             f.WriteAllBytes(temp, "new");
             f.ReplaceFile(temp, path);
             out += " | " + f.ReadAllBytes(path) + " | " + std::to_string(f.ListFolder(dir).size());
             out += " | " + Outcome([&] { f.ReplaceFile(temp, path); return std::string("ok"); });
             f.RemoveFile(path);
             out += " | " + std::to_string(f.ListFolder(dir).size());
             out += " | " + Outcome([&] { f.RemoveFile(path); return std::string("ok"); });
             return out;
         },
         "0 | 1 | new | 1 | error " + std::to_string(kFileNotFoundNumber) + " | 0 | error " +
             std::to_string(kFileNotFoundNumber)},
        {"a write that fails keeps the number open and the lines before it; a close that fails frees the number",
         [](IFiles& f, const Text& dir, FileFaults& faults) {
             const Text path = dir + u"\\log.txt";
             f.OpenAppend(1, path);
             f.WriteLine(1, "kept");
             faults.FailWrites(112);  // ERROR_DISK_FULL
             std::string out = Outcome([&] { f.WriteLine(1, "lost"); return std::string("ok"); });
             faults.FailWrites(0);
             f.WriteLine(1, "after");
             faults.FailCloses(6);  // ERROR_INVALID_HANDLE
             out += " | " + Outcome([&] { f.Close(1); return std::string("ok"); });
             faults.FailCloses(0);
             out += " | " + std::to_string(f.FreeFile());
             out += " | " + Outcome([&] { f.Close(1); return std::string("ok"); });
             return out + " | " + f.ReadAllBytes(path);
         },
         "error " + std::to_string(NumberOfWin32Error(112)) + " | error " + std::to_string(NumberOfWin32Error(6)) +
             " | 1 | ok | kept\r\nafter\r\n"},
        {"a folder's files by name",
         [](IFiles& f, const Text& dir, FileFaults&) {
             std::string out = std::to_string(f.ListFolder(dir).size());
             f.WriteAllBytes(dir + u"\\b.dll", "y");
             f.WriteAllBytes(dir + u"\\a.txt", "x");
             std::vector<Text> names = f.ListFolder(dir);
             std::sort(names.begin(), names.end());
             for (const Text& name : names) out += " " + ToUtf8(name);
             return out;
         },
         "0 a.txt b.dll"},
    };
}

}  // namespace fw::test_support
