#pragma once
// Files as the tool uses them: numbered files opened for appending (the run
// log), whole-file reads (the CSV alias file) and writes (the saved list), and
// folder listings (language libraries). Failures raise AppError with the
// platform's number and text.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/AppError.h"
#include "platform/Text.h"

namespace fw {

using FileNumber = int16_t;  // 0 = no file

class IFiles {
public:
    virtual ~IFiles() = default;
    virtual FileNumber FreeFile() = 0;
    // Creates the file when missing; every write goes to its end. Until it is
    // closed others may read the file but not open it for writing.
    virtual void OpenAppend(FileNumber file, const Text& path) = 0;
    // Writes bytes followed by CR LF; the line reaches the OS before returning.
    virtual void WriteLine(FileNumber file, std::string_view bytes) = 0;
    virtual void Close(FileNumber file) = 0;
    virtual std::string ReadAllBytes(const Text& path) = 0;
    // Up to `count` bytes from `offset` (count < 0: to the end); fewer where
    // the file ends first. For a part of a big file, without reading it all.
    virtual std::string ReadBytes(const Text& path, int64_t offset, int64_t count) {
        std::string all = ReadAllBytes(path);
        if (offset < 0 || static_cast<uint64_t>(offset) >= all.size()) return {};
        const size_t from = static_cast<size_t>(offset);
        return count < 0 ? all.substr(from) : all.substr(from, static_cast<size_t>(count));
    }
    // Creates or empties the file, then writes these bytes: a write that fails
    // leaves the file cut. SaveWholeFile keeps an old file instead.
    virtual void WriteAllBytes(const Text& path, std::string_view bytes) = 0;
    // Creates a new empty file of a name of its own in the folder; its path.
    virtual Text CreateTempFile(const Text& folder) = 0;
    // Puts `replacement` in the place of `path` (replacing any file there),
    // on the disk before returning; on failure both stay as they were.
    virtual void ReplaceFile(const Text& replacement, const Text& path) = 0;
    virtual void RemoveFile(const Text& path) = 0;
    virtual std::vector<Text> ListFolder(const Text& folder) = 0;  // file names with extension
    virtual Text ProgramFolder() = 0;                                // without trailing backslash
    virtual Text ProgramFileName() = 0;                              // without extension
    // The file's size in bytes; none when it is missing or cannot be asked.
    virtual std::optional<int64_t> FileSize(const Text& /*path*/) { return std::nullopt; }
};

}  // namespace fw
