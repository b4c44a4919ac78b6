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

// The code of the library to load for a language: its own code when a
// library of that code lies beside the program; otherwise the first code of
// the table with the same primary language whose library does (Swiss German
// takes DEU, Canadian French FRA, Mexican Spanish ESN); otherwise its own
// code still, whose library is missing, so English applies. `libraryCodes`
// are the codes found beside the program.
Text LibraryCodeFor(int32_t languageId, const std::vector<Text>& libraryCodes);

class Languages {
public:
    Languages(LanguageState& state, ILanguageServices& platform, IFiles& files, IMessageBoxes& boxes)
        : state_(state), platform_(platform), files_(files), boxes_(boxes) {}

    // Picks the language (the user's display language the first time),
    // reloads its library (or the library of its primary language) and
    // rebuilds languageCodes; the windows take the language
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
