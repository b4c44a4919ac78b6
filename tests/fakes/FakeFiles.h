#pragma once
// In-memory files keyed by path (compared without regard to case, as Windows
// does), numbered files opened for appending, and a folder listing made from
// the paths. Set one of the *Error members to make that operation raise it;
// a failing WriteAllBytes leaves the file cut, as the platform's does.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace fw {

class FakeFiles : public IFiles {
public:
    struct NoCaseLess {
        bool operator()(const Text& a, const Text& b) const { return FoldCase(a) < FoldCase(b); }
    };

    std::map<Text, std::string, NoCaseLess> files;  // path -> contents
    std::optional<AppError> openError, writeError, closeError, readError, listError, tempError, replaceError;
    Text programFolder = u"C:\\Program Files\\Ferrowind";
    Text programFileName = u"Ferrowind";
    int writeCalls = 0;  // WriteLine calls that reached a file

    bool Exists(const Text& path) const { return files.count(path) != 0; }
    std::string Contents(const Text& path) const {
        auto it = files.find(path);
        return it == files.end() ? std::string() : it->second;
    }
    bool IsOpen(FileNumber file) const { return open_.count(file) != 0; }
    size_t OpenCount() const { return open_.size(); }

    FileNumber FreeFile() override {
        for (FileNumber n = 1; n <= 255; ++n)
            if (!IsOpen(n)) return n;
        throw AppError(67, u"Too many files");
    }
    void OpenAppend(FileNumber file, const Text& path) override {
        if (openError) throw *openError;
        if (file < 1 || file > 511) throw AppError(52, u"Bad file name or number");
        if (IsOpen(file)) throw AppError(55, u"File already open");
        for (const auto& [number, open] : open_)
            if (FoldCase(open) == FoldCase(path))  // one writer at a time, as on the platform
                throw AppError(-2147024864, u"The process cannot access the file because it is being used by "
                                            u"another process.");
        files[path];  // created when missing
        open_[file] = path;
    }
    void WriteLine(FileNumber file, std::string_view bytes) override {
        auto it = open_.find(file);
        if (it == open_.end()) throw AppError(52, u"Bad file name or number");
        if (writeError) throw *writeError;
        ++writeCalls;
        files[it->second].append(bytes).append("\r\n");
    }
    // Closing a number that is not open does nothing, as on the platform; a
    // close that fails still gives the number and the file up, as the adapter does.
    void Close(FileNumber file) override {
        const bool wasOpen = open_.erase(file) != 0;
        if (closeError && wasOpen) throw *closeError;
    }
    std::string ReadAllBytes(const Text& path) override {
        if (readError) throw *readError;
        auto it = files.find(path);
        if (it == files.end()) throw NotFound();
        return it->second;
    }
    // The file is emptied first; a write that fails has written part.
    void WriteAllBytes(const Text& path, std::string_view bytes) override {
        if (writeError) {
            files[path] = std::string(bytes.substr(0, bytes.size() / 2));
            throw *writeError;
        }
        files[path] = std::string(bytes);
    }
    Text CreateTempFile(const Text& folder) override {
        if (tempError) throw *tempError;
        const Text base = folder.ends_with(u'\\') ? folder : folder + u"\\";
        Text path;
        do {
            path = base + u"fw" + ToDecimal(++tempFiles_) + u".tmp";
        } while (Exists(path));
        files[path];
        return path;
    }
    void ReplaceFile(const Text& replacement, const Text& path) override {
        if (replaceError) throw *replaceError;
        auto it = files.find(replacement);
        if (it == files.end()) throw NotFound();
        std::string bytes = std::move(it->second);
        files.erase(it);
        files[path] = std::move(bytes);
    }
    void RemoveFile(const Text& path) override {
        if (files.erase(path) == 0) throw NotFound();
    }
    // Names of the files directly inside the folder, in path order.
    std::vector<Text> ListFolder(const Text& folder) override {
        if (listError) throw *listError;
        std::vector<Text> names;
        const Text prefix = FoldCase(folder + u"\\");
        for (const auto& [path, contents] : files) {
            const Text folded = FoldCase(path);
            if (folded.size() > prefix.size() && folded.compare(0, prefix.size(), prefix) == 0 &&
                path.find(u'\\', prefix.size()) == Text::npos)
                names.push_back(path.substr(prefix.size()));
        }
        return names;
    }
    Text ProgramFolder() override { return programFolder; }
    Text ProgramFileName() override { return programFileName; }
    std::optional<int64_t> FileSize(const Text& path) override {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return static_cast<int64_t>(it->second.size());
    }

private:
    // The number Windows gives for a missing file.
    static AppError NotFound() {
        return AppError(static_cast<int32_t>(0x80070002U), u"The system cannot find the file specified.");
    }

    std::map<FileNumber, Text> open_;
    int tempFiles_ = 0;
};

}  // namespace fw
