#pragma once
// modLocalize: which language is current, its library loaded as data, and
// the list of language libraries lying beside the program.
#include <cstdint>
#include <optional>
#include <vector>

#include "localize/LanguageState.h"
#include "platform/Files.h"
#include "platform/LanguageServices.h"
#include "platform/MessageBoxes.h"
#include "platform/Text.h"

namespace fw {

// <folder>\<program>_<code>.dll
Text LanguageLibraryPath(TextView folder, TextView programName, TextView code);

// The code of a language library's file name: the name starts with the
// program's name and "_" and ends with "DLL" (both ignoring case); the code
// is the three characters before the extension's dot, as they are. nullopt
// for any other file.
std::optional<Text> LanguageCodeOfFile(TextView fileName, TextView programName);

// The codes of the folder's language libraries in listing order; a single
// empty entry when there are none.
std::vector<Text> DiscoverLanguageCodes(const std::vector<Text>& fileNames, TextView programName);

class Languages {
public:
    Languages(LanguageState& state, ILanguageServices& platform, IFiles& files, IMessageBoxes& boxes)
        : state_(state), platform_(platform), files_(files), boxes_(boxes) {}

    // Picks the language (the user's default the first time), reloads its
    // library and rebuilds languageCodes; the windows take the language
    // from their callers. A failing step is shown and the next step runs.
    void InitializeLanguages();

    // The platform's name of the language, or "(error)".
    Text GetLanguageName(int32_t languageId);
    Text GetLanguageNameFromCode(TextView code);

    const LanguageState& State() const { return state_; }

private:
    void Report(const std::exception& failure);

    LanguageState& state_;
    ILanguageServices& platform_;
    IFiles& files_;
    IMessageBoxes& boxes_;
};

}  // namespace fw
