// Language discovery: the code table both ways, the library file names, the
// folder listing rules, and InitializeLanguages over in-memory files and
// language services.
#include "localize/Languages.h"

#include <gtest/gtest.h>

#include <set>

#include "fakes/FakeFiles.h"
#include "fakes/FakeLanguageServices.h"
#include "fakes/FakeMessageBoxes.h"
#include "localize/LanguageCodes.h"

namespace fw {
namespace {

TEST(LanguageCodeTableTest, EveryRowMapsBothWaysAndNoCodeOrIdRepeats) {
    std::set<Text> codes;
    std::set<int32_t> ids;
    for (const LanguageCode& row : LanguageCodeTable()) {
        SCOPED_TRACE(ToUtf8(row.code));
        EXPECT_EQ(LanguageCodeFromID(static_cast<int16_t>(row.id)), row.code);
        EXPECT_EQ(LanguageIDFromCode(row.code), row.id);
        EXPECT_TRUE(codes.insert(Text(row.code)).second);
        EXPECT_TRUE(ids.insert(row.id).second);
    }
    EXPECT_EQ(LanguageCodeTable().size(), 39u);
    // The rows the shipped libraries and the tests rely on.
    EXPECT_EQ(LanguageIDFromCode(u"DEU"), 1031);
    EXPECT_EQ(LanguageIDFromCode(u"FRA"), 1036);
    EXPECT_EQ(LanguageIDFromCode(u"ESN"), 3082);
    EXPECT_EQ(LanguageIDFromCode(u"JPN"), 1041);
    EXPECT_EQ(LanguageIDFromCode(u"NOR"), 1044);
}

TEST(LanguageCodeTableTest, IdentifiersAtTheEdges) {
    const struct {
        int16_t id;
        const char16_t* code;
    } cases[] = {
        {0, u"ENU"},        // neutral: one way only
        {1033, u"ENU"},
        {1028, u"ERROR"},   // Chinese (Taiwan): a font row, but no code
        {2052, u"ERROR"},
        {3076, u"ERROR"},   // Chinese (Hong Kong)
        {5127, u"DEC"},     // German (Liechtenstein): sublanguage 5
        {-1, u"ERROR"},
        {32767, u"ERROR"},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageCodeFromID(c.id), c.code) << c.id;
}

TEST(LanguageCodeTableTest, CodesOutsideTheTableGiveUsEnglish) {
    // Case-sensitive: only the upper-case codes are in the table.
    for (const char16_t* code : {u"deu", u"Deu", u"tup", u"", u"DEUX", u" DEU", u"ERROR", u"ENU"})
        EXPECT_EQ(LanguageIDFromCode(code), 1033) << ToUtf8(code);
}

TEST(LanguageLibraryNameTest, PathFromFolderProgramAndCode) {
    EXPECT_EQ(LanguageLibraryPath(u"C:\\Tools", u"Ferrowind", u"DEU"), u"C:\\Tools\\Ferrowind_DEU.dll");
    EXPECT_EQ(LanguageLibraryPath(u"C:\\Tools", u"Renamed", u"ERROR"), u"C:\\Tools\\Renamed_ERROR.dll");
}

TEST(LanguageLibraryNameTest, WhichFilesAreLanguageLibraries) {
    const struct {
        const char16_t* file;
        const char16_t* program;
        const char16_t* code;  // nullptr: not a language library
    } cases[] = {
        {u"Ferrowind_DEU.dll", u"Ferrowind", u"DEU"},
        {u"Ferrowind_ENU.dll", u"Ferrowind", u"ENU"},
        {u"FERROWIND_deu.DLL", u"Ferrowind", u"deu"},   // case ignored, the code kept as it is
        {u"ferrowind_JPN.Dll", u"Ferrowind", u"JPN"},
        {u"Ferrowind_Setup.dll", u"Ferrowind", u"tup"}, // three characters before the dot
        {u"Ferrowind_DEU.txt", u"Ferrowind", nullptr},
        {u"OtherTool_DEU.dll", u"Ferrowind", nullptr},
        {u"FerrowindDEU.dll", u"Ferrowind", nullptr},   // no underscore
        {u"Ferrowind.exe", u"Ferrowind", nullptr},
        {u"Ferrowind_DEU.dll", u"Renamed", nullptr},    // the prefix follows the program's name
        {u"Renamed_FRA.dll", u"Renamed", u"FRA"},
        {u"Ferrowind_x.dll", u"Ferrowind", u"d_x"},     // positions, not meaning
        {u"A_dll", u"A", nullptr},                      // passes both tests, too short for a code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.file) + " beside " + ToUtf8(c.program));
        const std::optional<Text> code = LanguageCodeOfFile(c.file, c.program);
        if (c.code) {
            ASSERT_TRUE(code.has_value());
            EXPECT_EQ(*code, c.code);
        } else {
            EXPECT_FALSE(code.has_value());
        }
    }
}

TEST(LanguageLibraryNameTest, DiscoveryKeepsTheListingOrderAndNeverGivesAnEmptyList) {
    EXPECT_EQ(DiscoverLanguageCodes({}, u"Ferrowind"), std::vector<Text>{Text()});
    EXPECT_EQ(DiscoverLanguageCodes({u"Ferrowind.exe", u"readme.txt"}, u"Ferrowind"), std::vector<Text>{Text()});
    EXPECT_EQ(DiscoverLanguageCodes({u"Ferrowind_JPN.dll"}, u"Ferrowind"), std::vector<Text>{u"JPN"});
    EXPECT_EQ(DiscoverLanguageCodes({u"Ferrowind_JPN.dll", u"Ferrowind.exe", u"Ferrowind_DEU.dll",
                                     u"OtherTool_FRA.dll", u"FERROWIND_deu.DLL"},
                                    u"Ferrowind"),
              (std::vector<Text>{u"JPN", u"DEU", u"deu"}));
}

// ---- InitializeLanguages ----

constexpr char16_t kFolder[] = u"C:\\Program Files\\Ferrowind";

class InitalizeLanguagesTest : public ::testing::Test {
protected:
    void AddFile(const Text& name, LibraryHandle handle = 0) {
        files.files[Text(kFolder) + u"\\" + name] = "MZ";
        if (handle) platform.AddLibrary(Text(kFolder) + u"\\" + name, handle);
    }

    LanguageState state;
    FakeFiles files;
    FakeLanguageServices platform;
    FakeMessageBoxes boxes;
    Languages languages{state, platform, files, boxes};
};

TEST_F(InitalizeLanguagesTest, FirstRunTakesTheUsersLanguageAndLoadsItsLibrary) {
    platform.userDefault = 1031;
    AddFile(u"Ferrowind.exe");
    AddFile(u"Ferrowind_DEU.dll", 0x5000);
    AddFile(u"Ferrowind_FRA.dll", 0x6000);

    languages.InitializeLanguages();

    EXPECT_EQ(state.languageId, 1031);
    EXPECT_EQ(state.languageLibrary, 0x5000u);
    EXPECT_EQ(platform.loads, std::vector<Text>{Text(kFolder) + u"\\Ferrowind_DEU.dll"});
    EXPECT_TRUE(platform.frees.empty());
    EXPECT_EQ(state.languageCodes, (std::vector<Text>{u"DEU", u"FRA"}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(InitalizeLanguagesTest, RunningTwiceReleasesAndReloadsTheSameLibrary) {
    platform.userDefault = 1036;
    AddFile(u"Ferrowind_FRA.dll", 0x6000);
    languages.InitializeLanguages();
    languages.InitializeLanguages();
    EXPECT_EQ(platform.frees, std::vector<LibraryHandle>{0x6000});
    EXPECT_EQ(platform.loads.size(), 2u);
    EXPECT_EQ(state.languageLibrary, 0x6000u);
    EXPECT_EQ(state.languageCodes, std::vector<Text>{u"FRA"});
}

TEST_F(InitalizeLanguagesTest, AChosenLanguageIsKeptAndAnOldListIsCutOff) {
    AddFile(u"Ferrowind_DEU.dll", 0x5000);
    AddFile(u"Ferrowind_ESN.dll", 0x7000);
    languages.InitializeLanguages();
    ASSERT_EQ(state.languageCodes.size(), 2u);

    files.files.erase(Text(kFolder) + u"\\Ferrowind_DEU.dll");
    state.languageId = 3082;  // picked from the menu
    languages.InitializeLanguages();
    EXPECT_EQ(state.languageId, 3082);
    EXPECT_EQ(state.languageLibrary, 0x7000u);
    EXPECT_EQ(state.languageCodes, std::vector<Text>{u"ESN"});
}

TEST_F(InitalizeLanguagesTest, MissingOrUnknownLanguagesRunInEnglishWithoutAMessage) {
    const struct {
        int32_t id;
        const char16_t* library;
    } cases[] = {
        {1033, u"Ferrowind_ENU.dll"},    // no English library beside the program
        {1041, u"Ferrowind_JPN.dll"},
        {1028, u"Ferrowind_ERROR.dll"},  // outside the code table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        state = LanguageState{};
        platform.loads.clear();
        platform.userDefault = c.id;
        languages.InitializeLanguages();
        EXPECT_EQ(state.languageId, c.id);
        EXPECT_EQ(state.languageLibrary, 0u);
        EXPECT_EQ(platform.loads, std::vector<Text>{Text(kFolder) + u"\\" + c.library});
        EXPECT_EQ(state.languageCodes, std::vector<Text>{Text()});
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(InitalizeLanguagesTest, TheProgramsOwnNameIsThePrefix) {
    files.programFileName = u"Renamed";
    AddFile(u"Ferrowind_DEU.dll", 0x5000);
    AddFile(u"Renamed_DEU.dll", 0x5100);
    platform.userDefault = 1031;
    languages.InitializeLanguages();
    EXPECT_EQ(state.languageLibrary, 0x5100u);
    EXPECT_EQ(state.languageCodes, std::vector<Text>{u"DEU"});
}

TEST_F(InitalizeLanguagesTest, AFailingStepIsShownAndTheNextStepsStillRun) {
    AddFile(u"Ferrowind_DEU.dll", 0x5000);
    state.languageId = 1031;
    state.languageLibrary = 0x4000;
    platform.freeError = AppError(-2147024890, u"The handle is invalid.");
    files.listError = AppError(76, u"Path not found");

    languages.InitializeLanguages();

    EXPECT_EQ(boxes.Texts(), (std::vector<Text>{u"Error in InitalizeLanguages: The handle is invalid.",
                                                u"Error in InitalizeLanguages: Path not found"}));
    for (const auto& box : boxes.shown) {
        EXPECT_EQ(box.caption, u"Ferrowind");
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
    }
    EXPECT_EQ(state.languageLibrary, 0x5000u);  // loaded after the failed release
    EXPECT_EQ(state.languageCodes, std::vector<Text>{Text()});
}

TEST_F(InitalizeLanguagesTest, AnIdentifierWiderThanSixteenBitsIsAnOverflow) {
    state.languageId = 70000;
    languages.InitializeLanguages();
    EXPECT_EQ(boxes.Texts(), std::vector<Text>{u"Error in InitalizeLanguages: Overflow"});
    EXPECT_EQ(state.languageLibrary, 0u);
}

// Which library a display language takes, over the libraries beside the
// program: its own, else the first of its primary language in the code
// table's order, else its own still (missing, so English).
TEST(LanguageChoice, ALanguageTakesItsOwnLibraryElseItsPrimaryLanguagesElseEnglish) {
    const std::vector<Text> shipped = {u"DEU", u"FRA", u"ESN", u"JPN"};
    const struct {
        int32_t id;
        std::vector<Text> libraries;
        const char16_t* code;
    } cases[] = {
        {1031, shipped, u"DEU"},
        {2055, shipped, u"DEU"},                  // Swiss German
        {3079, shipped, u"DEU"},                  // Austrian German
        {3084, shipped, u"FRA"},                  // Canadian French
        {2060, shipped, u"FRA"},                  // Belgian French
        {2058, shipped, u"ESN"},                  // Mexican Spanish
        {1034, shipped, u"ESN"},                  // traditional sort
        {1041, shipped, u"JPN"},
        {2055, {u"DES", u"DEU"}, u"DES"},         // its own library first
        {2055, {u"DEA", u"DEU"}, u"DEU"},         // then the table's order, not the folder's
        {2055, {u"DEA"}, u"DEA"},
        {2058, {u"ESP", u"ESN"}, u"ESP"},
        {3084, {u"fra"}, u"FRC"},                 // codes are compared exactly
        {1033, shipped, u"ENU"},                  // English has no library: the built-in texts
        {2057, shipped, u"ENG"},
        {0, shipped, u"ENU"},
        {1040, shipped, u"ITA"},                  // no Italian library: English
        {2055, {Text()}, u"DES"},                 // no libraries at all
        {1028, shipped, u"ERROR"},                // outside the code table
        {70000, shipped, u"ERROR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(LibraryCodeFor(c.id, c.libraries), c.code);
    }
}

TEST_F(InitalizeLanguagesTest, ARegionalLanguageLoadsItsPrimaryLanguagesLibraryAndKeepsItsIdentifier) {
    AddFile(u"Ferrowind_DEU.dll", 0x5000);
    AddFile(u"Ferrowind_FRA.dll", 0x6000);
    platform.userDefault = 3084;  // French (Canada)
    languages.InitializeLanguages();
    EXPECT_EQ(state.languageId, 3084);
    EXPECT_EQ(state.languageLibrary, 0x6000u);
    EXPECT_EQ(state.languageCode, u"FRA");
    EXPECT_EQ(platform.loads, std::vector<Text>{Text(kFolder) + u"\\Ferrowind_FRA.dll"});

    // The menu's choice still loads the library chosen.
    state.languageId = 1031;
    languages.InitializeLanguages();
    EXPECT_EQ(state.languageLibrary, 0x5000u);
    EXPECT_EQ(state.languageCode, u"DEU");

    // A language whose library is missing runs in English, with no code.
    state.languageId = 1041;
    languages.InitializeLanguages();
    EXPECT_EQ(state.languageLibrary, 0u);
    EXPECT_EQ(state.languageCode, Text());
}

TEST_F(InitalizeLanguagesTest, LanguageNamesFromThePlatform) {
    EXPECT_EQ(languages.GetLanguageName(1031), u"German (Germany)");
    EXPECT_EQ(languages.GetLanguageName(4242), u"(error)");
    EXPECT_EQ(languages.GetLanguageNameFromCode(u"FRA"), u"French (France)");
    // Codes outside the table are named as US English.
    EXPECT_EQ(languages.GetLanguageNameFromCode(u"deu"), u"English (United States)");
    EXPECT_EQ(languages.GetLanguageNameFromCode(u"tup"), u"English (United States)");
}

}  // namespace
}  // namespace fw
