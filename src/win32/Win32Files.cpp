/*
 * Provides numbered append files in the style of Basic's file numbers, along with whole-file reads
 * and writes, folder listing and the program's own path. An append file goes through OpenAppend,
 * WriteLine and Close, which share the open_ table from number to owned handle; the other
 * operations work from a path and keep nothing open between calls. Windows failures raise an
 * AppError, except in FileSize, which returns no value.
 */
#include "win32/Win32Files.h"

#include <algorithm>

#include "win32/WideText.h"
#include "win32/Win32Error.h"

namespace fw {
namespace {

constexpr FileNumber kMaxFileNumber = 511;
// FreeFile offers only 1 to 255, while OpenAppend also accepts 256 to 511 from a caller that picks
// its own number.
constexpr FileNumber kMaxFreeFile = 255;
constexpr DWORD kChunk = 1u << 20;  // bytes per ReadFile/WriteFile call

[[noreturn]] void BadFileNumber() {
    throw AppError(kErrBadFileNameOrNumber);
}

}  // namespace

// Returns the lowest unused number without reserving it: until OpenAppend succeeds, a second call
// gives the same number.
FileNumber Win32Files::FreeFile() {
    for (FileNumber n = 1; n <= kMaxFreeFile; ++n)
        if (open_.count(n) == 0) return n;
    throw AppError(kErrTooManyFiles);
}

void Win32Files::OpenAppend(FileNumber file, const Text& path) {
    if (file < 1 || file > kMaxFileNumber) BadFileNumber();
    if (open_.count(file) != 0) throw AppError(kErrFileAlreadyOpen);
    // With FILE_APPEND_DATA and no general write access, each write lands at the current end of
    // the file. Others may read the file meanwhile but not open it for writing.
    HANDLE h = CreateFileW(Wide(path), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) RaiseLastError();
    open_[file] = UniqueHandle(h);
}

void Win32Files::WriteLine(FileNumber file, std::string_view bytes) {
    auto it = open_.find(file);
    if (it == open_.end()) BadFileNumber();
    // Text and line ending are joined first so that they go out in the same write.
    std::string line;
    line.reserve(bytes.size() + 2);
    line.append(bytes).append("\r\n");
    // One call for any ordinary line; a huge one goes in pieces, each still
    // appended at the end of the file.
    size_t done = 0;
    while (done < line.size()) {
        const DWORD want = static_cast<DWORD>(std::min<size_t>(line.size() - done, kChunk));
        DWORD written = 0;
        if (!calls_.write(it->second.get(), line.data() + done, want, &written, nullptr)) RaiseLastError();
        // A call that succeeds without writing anything would otherwise repeat this loop forever.
        if (written == 0) throw Win32ErrorToAppError(ERROR_WRITE_FAULT);
        done += written;
    }
}

// Closing a number that is not open does nothing.
void Win32Files::Close(FileNumber file) {
    auto it = open_.find(file);
    if (it == open_.end()) return;
    // The handle leaves its owner and the table before it is closed, so its result can be checked,
    // it is not closed twice, and the number is free again even if closing fails.
    HANDLE h = it->second.release();
    open_.erase(it);
    if (!calls_.close(h)) RaiseLastError();
}

std::string Win32Files::ReadAllBytes(const Text& path) {
    // Sharing everything lets the file be read while another handle, such as one from OpenAppend,
    // still has it open for writing.
    HANDLE raw = CreateFileW(Wide(path), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (raw == INVALID_HANDLE_VALUE) RaiseLastError();
    UniqueHandle h(raw);
    std::string data;
    // Read to the end rather than trusting the size: the file may still grow.
    for (;;) {
        const size_t at = data.size();
        data.resize(at + kChunk);
        DWORD got = 0;
        if (!ReadFile(h.get(), data.data() + at, kChunk, &got, nullptr)) RaiseLastError();
        // Cuts the buffer back to what was really read. A short read does not end the loop; only a
        // read of 0 bytes, the end of the file, does.
        data.resize(at + got);
        if (got == 0) break;
    }
    return data;
}

// A negative count reads to the end of the file, and a negative offset gives no bytes. An offset
// past the end also gives none, because the first read returns 0.
std::string Win32Files::ReadBytes(const Text& path, int64_t offset, int64_t count) {
    if (offset < 0) return {};
    HANDLE raw = CreateFileW(Wide(path), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (raw == INVALID_HANDLE_VALUE) RaiseLastError();
    UniqueHandle h(raw);
    LARGE_INTEGER at{};
    at.QuadPart = offset;
    if (!SetFilePointerEx(h.get(), at, nullptr, FILE_BEGIN)) RaiseLastError();
    std::string data;
    for (;;) {
        size_t want = kChunk;
        if (count >= 0) {
            // The subtraction cannot wrap, since no read asks for more than is left. A count of
            // 1500000 asks for 1048576 bytes and then, after a full read, 451424.
            const uint64_t left = static_cast<uint64_t>(count) - data.size();
            if (left == 0) break;
            want = static_cast<size_t>(std::min<uint64_t>(left, kChunk));
        }
        const size_t start = data.size();
        data.resize(start + want);
        DWORD got = 0;
        if (!ReadFile(h.get(), data.data() + start, static_cast<DWORD>(want), &got, nullptr)) RaiseLastError();
        data.resize(start + got);
        if (got == 0) break;
    }
    return data;
}

// CREATE_ALWAYS empties an existing file at once, so a failure further on leaves it incomplete. To
// keep the old contents until the new ones are whole, write to a file from CreateTempFile and then
// call ReplaceFile.
void Win32Files::WriteAllBytes(const Text& path, std::string_view bytes) {
    HANDLE raw = CreateFileW(Wide(path), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (raw == INVALID_HANDLE_VALUE) RaiseLastError();
    UniqueHandle h(raw);
    for (size_t done = 0; done < bytes.size();) {
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, kChunk));
        DWORD written = 0;
        if (!WriteFile(h.get(), bytes.data() + done, want, &written, nullptr)) RaiseLastError();
        if (written == 0) throw Win32ErrorToAppError(ERROR_WRITE_FAULT);
        done += written;
    }
    // On the disk before it can take another file's place.
    if (!FlushFileBuffers(h.get())) RaiseLastError();
    // Closed by hand because the owner's destructor would discard a failure; release keeps it from
    // closing the handle again.
    if (!CloseHandle(h.release())) RaiseLastError();
}

// Passing 0 makes Windows choose an unused name and create the file, empty. The caller then has to
// replace or remove it.
Text Win32Files::CreateTempFile(const Text& folder) {
    wchar_t path[MAX_PATH];
    if (GetTempFileNameW(Wide(folder), L"fw", 0, path) == 0) RaiseLastError();
    return FromWide(path);
}

// Without MOVEFILE_COPY_ALLOWED the move fails across volumes, so the replacement must be on the
// same volume as path, for instance in the same folder.
void Win32Files::ReplaceFile(const Text& replacement, const Text& path) {
    if (!MoveFileExW(Wide(replacement), Wide(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        RaiseLastError();
}

void Win32Files::RemoveFile(const Text& path) {
    if (!DeleteFileW(Wide(path))) RaiseLastError();
}

// Returns bare names without the folder, in the order Windows reports them; subfolders are
// skipped.
std::vector<Text> Win32Files::ListFolder(const Text& folder) {
    const Text pattern = folder + u"\\*";
    WIN32_FIND_DATAW found;
    HANDLE raw = FindFirstFileW(Wide(pattern), &found);
    if (raw == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return {};  // an empty folder
        RaiseLastError();
    }
    UniqueFindHandle h(raw);
    std::vector<Text> names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.push_back(FromWide(found.cFileName));
    } while (FindNextFileW(h.get(), &found));
    // FindNextFileW returns FALSE at the end and on failure alike, so the error code decides
    // whether the list is complete.
    if (GetLastError() != ERROR_NO_MORE_FILES) RaiseLastError();
    return names;
}

std::optional<int64_t> Win32Files::FileSize(const Text& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Wide(path), GetFileExInfoStandard, &data)) return std::nullopt;
    // The halves are joined as unsigned 64-bit: high 1 and low 5 give 4294967296 + 5 = 4294967301.
    return static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

Text Win32Files::ModulePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) RaiseLastError();
        // On success n leaves out the NUL and is below the buffer size; a truncated path returns
        // the full size. The buffer then grows from 260 to 520, 1040 and so on.
        if (n < buffer.size()) return FromWide(buffer.data(), n);
        buffer.resize(buffer.size() * 2);  // truncated: try a larger buffer
    }
}

// The result has no trailing separator: C:\Tools\app.exe gives C:\Tools.
Text Win32Files::ProgramFolder() {
    const Text path = ModulePath();
    const size_t slash = path.find_last_of(u"\\/");
    return slash == Text::npos ? Text() : path.substr(0, slash);
}

Text Win32Files::ProgramFileName() {
    const Text path = ModulePath();
    const size_t slash = path.find_last_of(u"\\/");
    Text name = slash == Text::npos ? path : path.substr(slash + 1);
    // Only the last extension goes: app.v2.exe becomes app.v2.
    const size_t dot = name.find_last_of(u'.');
    if (dot != Text::npos) name.resize(dot);
    return name;
}

}  // namespace fw
