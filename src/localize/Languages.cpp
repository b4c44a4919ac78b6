#include "localize/Languages.h"

#include <limits>

#include "localize/LanguageCodes.h"
#include "platform/AppError.h"

namespace fw {
namespace {

constexpr size_t kCodeLength = 3;
constexpr size_t kExtensionLength = 4;  // ".dll"

bool StartsWithNoCase(TextView text, TextView prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(TextView text, TextView suffix) {
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

constexpr int32_t kPrimaryLanguageMask = 0x3FF;

bool Listed(const std::vector<Text>& codes, TextView code) {
    for (const Text& c : codes)
        if (c == code) return true;
    return false;
}

}  // namespace

Text LibraryCodeFor(int32_t languageId, const std::vector<Text>& libraryCodes) {
    const Text own = languageId < std::numeric_limits<int16_t>::min() || languageId > std::numeric_limits<int16_t>::max()
                         ? Text(u"ERROR")
                         : LanguageCodeFromID(static_cast<int16_t>(languageId));
    if (Listed(libraryCodes, own)) return own;
    const int32_t primary = (languageId == 0 ? 1033 : languageId) & kPrimaryLanguageMask;
    for (const LanguageCode& c : LanguageCodeTable())
        if ((c.id & kPrimaryLanguageMask) == primary && Listed(libraryCodes, c.code)) return Text(c.code);
    return own;
}

Text LanguageLibraryPath(TextView folder, TextView programName, TextView code) {
    return Text(folder) + u"\\" + Text(programName) + u"_" + Text(code) + u".dll";
}

std::optional<Text> LanguageCodeOfFile(TextView fileName, TextView programName) {
    if (!StartsWithNoCase(fileName, Text(programName) + u"_") || !EndsWithNoCase(fileName, u"DLL"))
        return std::nullopt;
    // Only a very short program name lets a name pass both tests without
    // seven characters ("A_dll"); such a name has no code to give.
    if (fileName.size() < kCodeLength + kExtensionLength) return std::nullopt;
    return Text(fileName.substr(fileName.size() - kExtensionLength - kCodeLength, kCodeLength));
}

std::vector<Text> DiscoverLanguageCodes(const std::vector<Text>& fileNames, TextView programName) {
    std::vector<Text> codes;
    for (const Text& name : fileNames)
        if (auto code = LanguageCodeOfFile(name, programName)) codes.push_back(std::move(*code));
    if (codes.empty()) codes.emplace_back();
    return codes;
}

void Languages::Report(const std::exception& failure) {
    try {
        boxes_.Show(u"Error in InitalizeLanguages: " + AsAppError(failure).Description(), kProgramTitle,
                    MsgButtons::Ok);
    } catch (...) {
        // Nothing further to tell the user with; the next step still runs.
    }
}

void Languages::InitializeLanguages() {
    try {
        if (state_.languageId == 0) state_.languageId = platform_.UserInterfaceLanguageId();
    } catch (const std::exception& e) {
        Report(e);
    }
    try {
        if (state_.languageLibrary != 0) platform_.FreeLibrary(state_.languageLibrary);
    } catch (const std::exception& e) {
        Report(e);
    }
    // The folder is listed first: a language without a library of its own
    // takes the library of its primary language, when one lies there.
    std::vector<Text> names;
    Text programName;
    try {
        programName = files_.ProgramFileName();
        names = files_.ListFolder(files_.ProgramFolder());
    } catch (const std::exception& e) {
        Report(e);
    }
    const std::vector<Text> codes = DiscoverLanguageCodes(names, programName);
    Text code;
    try {
        // The code table takes a 16-bit identifier; a wider one is an overflow.
        if (state_.languageId < std::numeric_limits<int16_t>::min() ||
            state_.languageId > std::numeric_limits<int16_t>::max())
            throw AppError(6, u"Overflow");
        code = LibraryCodeFor(state_.languageId, codes);
    } catch (const std::exception& e) {
        Report(e);
    }
    try {
        // A missing or unloadable library is no failure: 0, and English applies.
        state_.languageLibrary = 0;
        state_.languageCode.clear();
        state_.languageLibrary =
            platform_.LoadLibraryAsData(LanguageLibraryPath(files_.ProgramFolder(), files_.ProgramFileName(), code));
        if (state_.languageLibrary != 0) state_.languageCode = code;
    } catch (const std::exception& e) {
        Report(e);
    }
    state_.languageCodes = codes;
}

Text Languages::GetLanguageName(int32_t languageId) {
    try {
        Text name = platform_.LanguageName(languageId);
        if (!name.empty()) return name;
    } catch (...) {
        // The platform cannot name it: the same as an empty name.
    }
    return u"(error)";
}

Text Languages::GetLanguageNameFromCode(TextView code) { return GetLanguageName(LanguageIDFromCode(code)); }

}  // namespace fw
