#pragma once
// Load: a string-table text in the current language, English when
// the language library does not supply it. No cache: every call reads the
// library that is loaded at that moment, so a language switch needs nothing
// to be invalidated.
#include <cstdint>
#include <initializer_list>

#include "platform/MessageBoxes.h"
#include "platform/ResourceStrings.h"
#include "platform/Text.h"

namespace fw {

class StringTable {
  public:
    // `languageLibrary` is the process-wide languageLibrary, read at each call.
    StringTable(IResourceStrings& resources, IMessageBoxes& messageBoxes,
                const LibraryHandle& languageLibrary)
        : resources_(resources), messageBoxes_(messageBoxes), languageLibrary_(languageLibrary) {}

    // Never raises: a failure is shown in a message box and gives the empty
    // text (or, when only the library lookup failed, the English text).
    Text Load(int32_t id);

  private:
    void ReportFailure(TextView description);

    IResourceStrings& resources_;
    IMessageBoxes& messageBoxes_;
    const LibraryHandle& languageLibrary_;
};

// The string table's texts take their values at %1, %2, ... (up to %9).
Text FillIn(TextView pattern, std::initializer_list<Text> values);

}  // namespace fw
