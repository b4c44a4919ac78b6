/*
 * Sends boxes through TitledMessageBoxes into a recording fake and checks the caption that
 * arrives. A caption of kProgramTitle is swapped for the title of the current language, looked up
 * first in the language library, then in the built-in table, and at last set to a fixed Ferrowind.
 * The fakes and the language handle are declared before the wrapper, which works on them for as
 * long as it lives.
 */
#include "localize/TitledMessageBoxes.h"

#include <gtest/gtest.h>

#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakeResourceStrings.h"
#include "localize/FerrowindResCONST.h"

namespace fw {
namespace {

// Every box the program shows under its title has string 13 of the current
// language as its caption, whatever state the tables are in, and reading it
// never opens a box of its own.
TEST(TitledMessageBoxesTest, TheCaptionIsTheTitleInTheCurrentLanguage) {
    struct Case {
        const char* name;
        LibraryHandle library;
        std::optional<Text> libraryTitle;  // string 13 of library 7
        std::optional<Text> builtInTitle;  // string 13 of the program's own table
        bool loadFails;
        Text caption;
    };
    const Case cases[] = {
        {"no language library", 0, std::nullopt, u"Ferrowind", false, u"Ferrowind"},
        {"a library whose title differs", 7, u"Ferrowind (Deutsch)", u"Ferrowind", false, u"Ferrowind (Deutsch)"},
        {"a library without the title", 7, std::nullopt, u"Ferrowind", false, u"Ferrowind"},
        {"a library that cannot be read", 7, u"Ferrowind (Deutsch)", u"Ferrowind", true, u"Ferrowind"},
        {"no table has the title", 7, std::nullopt, std::nullopt, false, u"Ferrowind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeResourceStrings resources;
        // The else branch gives library 7 a string other than the title, so that case tests a
        // missing entry in a library that has a table.
        if (c.libraryTitle) resources.libraries[7][IDS_PROGRAM_TITLE] = *c.libraryTitle;
        else resources.libraries[7][IDS_OK] = u"OK";
        // With the entry erased and none in the library, the expected caption can come from
        // neither table.
        if (c.builtInTitle) resources.builtIn[IDS_PROGRAM_TITLE] = *c.builtInTitle;
        else resources.builtIn.erase(IDS_PROGRAM_TITLE);
        if (c.loadFails) resources.loadStringFailure = AppError(-2147024809, u"Invalid parameter");
        FakeMessageBoxes shown;
        LibraryHandle language = c.library;
        TitledMessageBoxes boxes(shown, resources, language);

        EXPECT_EQ(boxes.Show(u"Stop?", kProgramTitle, MsgButtons::OkCancel), MsgResult::Ok);
        // A failed read that opened its own box would make this two; stopping here also protects
        // the indexing below.
        ASSERT_EQ(shown.shown.size(), 1u);
        EXPECT_EQ(shown.shown[0].caption, c.caption);
        EXPECT_EQ(shown.shown[0].text, u"Stop?");
        EXPECT_EQ(shown.shown[0].buttons, MsgButtons::OkCancel);
    }
}

TEST(TitledMessageBoxesTest, ALanguageSwitchReachesTheNextBoxAndOtherCaptionsStay) {
    FakeResourceStrings resources;
    resources.libraries[7][IDS_PROGRAM_TITLE] = u"Ferrowind (Deutsch)";
    FakeMessageBoxes shown;
    LibraryHandle language = 0;
    TitledMessageBoxes boxes(shown, resources, language);
    boxes.Show(u"a", kProgramTitle, MsgButtons::Ok);
    // Changed after construction, so the second box gets the German title only if the handle is
    // read again at each Show.
    language = 7;
    boxes.Show(u"b", kProgramTitle, MsgButtons::Ok);
    // Library 7 is still current here, yet a caption other than kProgramTitle must pass through
    // unchanged.
    boxes.Show(u"c", u"Another caption", MsgButtons::Ok);
    ASSERT_EQ(shown.shown.size(), 3u);
    EXPECT_EQ(shown.shown[0].caption, u"Ferrowind");
    EXPECT_EQ(shown.shown[1].caption, u"Ferrowind (Deutsch)");
    EXPECT_EQ(shown.shown[2].caption, u"Another caption");
}

}  // namespace
}  // namespace fw
