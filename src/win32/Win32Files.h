#pragma once
// IFiles over CreateFileW and friends. Numbered files are opened for appending
// (FILE_APPEND_DATA, shared for reading only: Notepad can show the log while
// a run writes it, but a second writer, another run above all, is refused
// rather than mixing its lines in) and each line goes to the OS with one
// WriteFile: nothing is buffered here. Failures raise AppError with the Win32 error as an
// HRESULT; a file number that is not open raises 52, as the platform's own
// file statements do.
#include <windows.h>

#include <map>

#include "platform/Files.h"
#include "win32/UniqueHandle.h"

namespace fw {

class Win32Files : public IFiles {
public:
    // The system calls that can fail on a numbered file already open, so a
    // test can make them fail as a full or vanished disk would.
    struct FileCalls {
        decltype(&::WriteFile) write = &::WriteFile;
        decltype(&::CloseHandle) close = &::CloseHandle;
    };

    Win32Files() = default;
    explicit Win32Files(FileCalls calls) : calls_(calls) {}
    Win32Files(const Win32Files&) = delete;
    Win32Files& operator=(const Win32Files&) = delete;

    FileNumber FreeFile() override;  // lowest number from 1 to 255 not in use
    void OpenAppend(FileNumber file, const Text& path) override;
    void WriteLine(FileNumber file, std::string_view bytes) override;
    void Close(FileNumber file) override;  // a number that is not open: nothing to do
    std::string ReadAllBytes(const Text& path) override;
    std::string ReadBytes(const Text& path, int64_t offset, int64_t count) override;  // SetFilePointerEx
    void WriteAllBytes(const Text& path, std::string_view bytes) override;  // flushed to disk
    Text CreateTempFile(const Text& folder) override;                       // GetTempFileNameW
    void ReplaceFile(const Text& replacement, const Text& path) override;   // MoveFileExW
    void RemoveFile(const Text& path) override;
    std::vector<Text> ListFolder(const Text& folder) override;  // files only, no folders
    Text ProgramFolder() override;
    Text ProgramFileName() override;
    std::optional<int64_t> FileSize(const Text& path) override;  // GetFileAttributesExW

private:
    Text ModulePath();

    FileCalls calls_;
    std::map<FileNumber, UniqueHandle> open_;
};

}  // namespace fw
