#pragma once
// Message boxes captioned with the program's title in the current language,
// string 13 as on the three windows. Callers name the caption kProgramTitle;
// the title is read here without a message box of its own (a title that
// cannot be read is the built-in one), so showing a box never opens another.
#include "platform/MessageBoxes.h"
#include "platform/ResourceStrings.h"

namespace fw {

// String 13 of the language library, else of the program's own table, else
// kProgramTitle. Never raises, never shows anything.
Text ProgramTitle(IResourceStrings& resources, LibraryHandle languageLibrary);

class TitledMessageBoxes : public IMessageBoxes {
public:
    // `languageLibrary` is the process-wide languageLibrary, read at each box.
    TitledMessageBoxes(IMessageBoxes& boxes, IResourceStrings& resources, const LibraryHandle& languageLibrary)
        : boxes_(boxes), resources_(resources), languageLibrary_(languageLibrary) {}

    // A box captioned kProgramTitle gets the title; any other caption stays.
    MsgResult Show(TextView text, TextView caption, MsgButtons buttons) override;

private:
    IMessageBoxes& boxes_;
    IResourceStrings& resources_;
    const LibraryHandle& languageLibrary_;
};

}  // namespace fw
