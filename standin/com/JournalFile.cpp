/*
 * Opens the journal file and writes lines to it, creating the file when it is missing and keeping
 * what it already holds.
 */
#include "com/JournalFile.h"

#include <windows.h>

#include "win32/UniqueHandle.h"

namespace standin::com {
namespace {

class JournalFile final : public JournalOutput {
public:
    explicit JournalFile(HANDLE file) : file_(file) {}

    bool Append(std::string_view line) override {
        DWORD written = 0;
        // A short write counts as failure too, so true means the whole line was taken. The line is
        // written as given, with no line ending added.
        return WriteFile(file_.get(), line.data(), static_cast<DWORD>(line.size()), &written,
                         nullptr) &&
               written == line.size();
    }

private:
    fw::UniqueHandle file_;
};

}  // namespace

std::unique_ptr<JournalOutput> OpenJournalFile(const std::string& path) {
    // Append access alone: every write lands at the end of the file.
    const HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFile signals failure with INVALID_HANDLE_VALUE, not null, so a null test would miss
    // it.
    if (file == INVALID_HANDLE_VALUE)
        throw fw::AppError(kErrFixtureFile,
                           fw::FromUtf8("Cannot append to the journal file " + path));
    return std::make_unique<JournalFile>(file);
}

}  // namespace standin::com
