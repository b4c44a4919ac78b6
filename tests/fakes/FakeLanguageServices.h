#pragma once
// Language services in memory: the user's language, "libraries" that load
// from a path (compared without regard to case) to a handle, and the
// platform's language names. Records every load and release.
#include <map>
#include <optional>
#include <vector>

#include "platform/AppError.h"
#include "platform/LanguageServices.h"

namespace fw {

class FakeLanguageServices : public ILanguageServices {
public:
    int32_t userDefault = 1033;
    std::map<Text, LibraryHandle> libraries;  // folded path -> handle
    std::map<int32_t, Text> names = {
        {1033, u"English (United States)"}, {1031, u"German (Germany)"}, {1036, u"French (France)"},
        {3082, u"Spanish (Spain)"},         {1041, u"Japanese (Japan)"},
    };
    std::optional<AppError> freeError, userDefaultError;
    std::vector<Text> loads;            // every path asked for
    std::vector<LibraryHandle> frees;   // every handle released

    void AddLibrary(const Text& path, LibraryHandle handle) { libraries[FoldCase(path)] = handle; }

    int32_t UserInterfaceLanguageId() override {
        if (userDefaultError) throw *userDefaultError;
        return userDefault;
    }
    LibraryHandle LoadLibraryAsData(const Text& path) override {
        loads.push_back(path);
        const auto it = libraries.find(FoldCase(path));
        return it == libraries.end() ? 0 : it->second;
    }
    void FreeLibrary(LibraryHandle library) override {
        frees.push_back(library);
        if (freeError) throw *freeError;
    }
    Text LanguageName(int32_t languageId) override {
        const auto it = names.find(languageId);
        return it == names.end() ? Text() : it->second;
    }
};

}  // namespace fw
