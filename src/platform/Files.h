#pragma once
// Files as the tool uses them: numbered files opened for appending (the run
// log), whole-file reads (the CSV alias file) and folder listings (language
// libraries). Failures raise AppError with the platform's number and text.
#include <cstdint>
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
    // Creates the file when missing; every write goes to its end.
    virtual void OpenAppend(FileNumber file, const Text& path) = 0;
    // Writes bytes followed by CR LF; the line reaches the OS before returning.
    virtual void WriteLine(FileNumber file, std::string_view bytes) = 0;
    virtual void Close(FileNumber file) = 0;
    virtual std::string ReadAllBytes(const Text& path) = 0;
    // Creates or replaces the file with exactly these bytes.
    virtual void WriteAllBytes(const Text& path, std::string_view bytes) = 0;
    virtual std::vector<Text> ListFolder(const Text& folder) = 0;  // file names with extension
    virtual Text ProgramFolder() = 0;                                // without trailing backslash
    virtual Text ProgramFileName() = 0;                              // without extension
};

}  // namespace fw
