// The font table, the About window's language menu, and the switch that
// reaches every open window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/FakeFiles.h"
#include "fakes/FakeLanguageServices.h"
#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakeResourceStrings.h"
#include "localize/FerrowindResCONST.h"
#include "localize/LanguageFonts.h"
#include "localize/LanguageMenu.h"

namespace fw {
namespace {

// The lookup compares the whole 32-bit identifier: 1041 + 65536 = 66577 has 1041 in its low 16
// bits and still gets charset 1 and an empty face, the same answer as any other unlisted id here.
TEST(LanguageFontsTest, EastAsianLanguagesGetTheirFaceOthersKeepTheUiFace) {
    const struct {
        int32_t id;
        uint8_t charset;
        const char16_t* face;
    } cases[] = {
        {1028, 136, u"\u65B0\u7D30\u660E\u9AD4"},
        {1041, 128, u"\uFF2D\uFF33\u0020\uFF30\u30B4\u30B7\u30C3\u30AF"},
        {1042, 129, u"\uAD74\uB9BC"},
        {2052, 134, u"\u5B8B\u4F53"},
        {1033, 1, u""},
        {1031, 1, u""},
        {0, 1, u""},
        {3076, 1, u""},   // Chinese (Hong Kong): whole identifiers, not the primary language
        {4100, 1, u""},   // Chinese (Singapore)
        {2066, 1, u""},   // Korean, other sublanguage
        {1041 + 65536, 1, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const LanguageFont font = FontForLanguage(c.id);
        EXPECT_EQ(font.charset, c.charset);
        EXPECT_EQ(font.face, TextView(c.face));
    }
    // The face is counted in UTF-16 units: seven full-width or katakana characters and one plain
    // space, without a terminator.
    EXPECT_EQ(FontForLanguage(1041).face.size(), 8u);
}

// Leading blanks are skipped and digits are read up to the first other character, so "1041x" gives
// 1041. A tag with no digits gives 0, and so does 99999999999, which is above the int32_t limit of
// 2147483647.
TEST(LanguageTagTest, NumericValueOfAMenuItemsTag) {
    const struct {
        const char16_t* tag;
        int32_t id;
    } cases[] = {
        {u" 1031", 1031}, {u"1033", 1033}, {u"   3082", 3082}, {u"", 0},
        {u"abc", 0},      {u" ", 0},       {u"1041x", 1041},   {u"99999999999", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageIdFromTag(c.tag), c.id) << ToUtf8(c.tag);
}

constexpr char16_t kFolder[] = u"C:\\Program Files\\Ferrowind";

// The language machinery over fakes, with windows that record what the
// switch does to them.
class LanguageSwitchTest : public ::testing::Test {
protected:
    // 0x5000 is the handle the tests give the German library. Its text for the empty menu lets a
    // test see which library is loaded: an English caption means that the text did not come from
    // this handle.
    LanguageSwitchTest() {
        resources.libraries[0x5000] = {{IDS_NO_LANGUAGES, u"keine Sprachen geladen"}};
    }

    // Both fakes need the same full path: the folder listing finds the file in one, and loading
    // that path gives the handle from the other.
    void AddLibrary(const char16_t* code, LibraryHandle handle) {
        const Text path = Text(kFolder) + u"\\Ferrowind_" + code + u".dll";
        files.files[path] = "MZ";
        platform.AddLibrary(path, handle);
    }
    // A window that records each language it is given, with its title in it.
    struct RecordingWindow : ILanguageWindow {
        RecordingWindow(Text name, LanguageSwitchTest& test) : name(std::move(name)), test(test) {}
        void ApplyLanguage() override {
            // Runs inside the switch, so the entry holds what the window finds when it is told. An
            // entry such as "main 1031 Ferrowind (DE)" is possible only if the German library was
            // loaded before the windows were reached.
            test.journal.push_back(name + u" " + ToDecimal(test.state.languageId) + u" " +
                                   test.strings.Load(IDS_PROGRAM_TITLE));
        }
        Text name;
        LanguageSwitchTest& test;
    };
    struct BrokenWindow : ILanguageWindow {
        void ApplyLanguage() override { throw AppError(91, u"Object variable not set"); }
    };

    // Order matters below: members are built in the order of declaration, and strings and
    // languages are made from the ones before them. The string table follows state.languageLibrary
    // as it changes, so a switch shows in the next Load without a new table.
    LanguageState state;
    FakeFiles files;
    FakeLanguageServices platform;
    FakeMessageBoxes boxes;
    FakeResourceStrings resources;
    StringTable strings{resources, boxes, state.languageLibrary};
    OpenWindows windows;
    Languages languages{state, platform, files, boxes};
    std::vector<Text> journal;
};

TEST_F(LanguageSwitchTest, MenuWithNoneOneAndTwoLibraries) {
    languages.InitializeLanguages();
    std::vector<LanguageMenuItem> items = LanguageMenuItems(languages, strings);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].caption, u"no languages loaded");
    EXPECT_EQ(items[0].tag, u"1033");

    // One library: still the single item, which selects English, not it.
    AddLibrary(u"DEU", 0x5000);
    languages.InitializeLanguages();
    items = LanguageMenuItems(languages, strings);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].caption, u"no languages loaded");
    EXPECT_EQ(items[0].tag, u"1033");

    AddLibrary(u"ENU", 0x4000);
    languages.InitializeLanguages();
    items = LanguageMenuItems(languages, strings);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].caption, u"German (Germany)");  // listing order
    // Listed items carry a blank before the number, the placeholder item's "1033" does not;
    // LanguageIdFromTag reads both alike.
    EXPECT_EQ(items[0].tag, u" 1031");
    EXPECT_EQ(items[1].caption, u"English (United States)");
    EXPECT_EQ(items[1].tag, u" 1033");
}

// The codes taken from these two files, deu and tup, both resolve to 1033. They stay two items
// with the same tag: the menu does not merge duplicates.
TEST_F(LanguageSwitchTest, CodesOutsideTheTableAreListedAsUsEnglish) {
    AddLibrary(u"deu", 0x5000);
    AddLibrary(u"Setup", 0x5100);
    platform.names.erase(1033);
    languages.InitializeLanguages();
    const std::vector<LanguageMenuItem> items = LanguageMenuItems(languages, strings);
    ASSERT_EQ(items.size(), 2u);
    for (const auto& item : items) {
        EXPECT_EQ(item.caption, u"(error)");  // the platform cannot name 1033 here
        EXPECT_EQ(item.tag, u" 1033");
    }
}

TEST_F(LanguageSwitchTest, SwitchAppliesTheNewLanguageOnceToEveryOpenWindow) {
    resources.libraries[0x5000][IDS_PROGRAM_TITLE] = u"Ferrowind (DE)";
    AddLibrary(u"DEU", 0x5000);
    AddLibrary(u"ENU", 0x4000);
    languages.InitializeLanguages();
    RecordingWindow main(u"main", *this), about(u"about", *this);
    windows.Open(main);
    windows.Open(about);

    SwitchLanguage(LanguageIdFromTag(u" 1031"), state, languages, windows);

    EXPECT_EQ(state.languageId, 1031);
    EXPECT_EQ(state.languageLibrary, 0x5000u);
    // Each window once, in the order they opened, with the library loaded.
    EXPECT_EQ(journal, (std::vector<Text>{u"main 1031 Ferrowind (DE)", u"about 1031 Ferrowind (DE)"}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LanguageSwitchTest, AFailingWindowDoesNotStopTheOthers) {
    RecordingWindow help(u"help", *this), main(u"main", *this);
    BrokenWindow broken;
    windows.Open(help);
    // Opened between the other two, so the journal shows that the loop goes on past the exception
    // and does not merely end with it. No message box tells of the failure.
    windows.Open(broken);
    windows.Open(main);

    SwitchLanguage(LanguageIdFromTag(u"1033"), state, languages, windows);

    EXPECT_EQ(journal, (std::vector<Text>{u"help 1033 Ferrowind", u"main 1033 Ferrowind"}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LanguageSwitchTest, TheWindowsFollowEvenAFailedDiscovery) {
    RecordingWindow main(u"main", *this);
    windows.Open(main);
    files.listError = AppError(76, u"Path not found");

    SwitchLanguage(1031, state, languages, windows);

    // The listing error is reported within discovery and does not leave it as an exception. The id
    // is 1031 when the window is told, but no library was loaded, so the title is the English one.
    EXPECT_EQ(boxes.Texts(), std::vector<Text>{u"Error in InitalizeLanguages: Path not found"});
    EXPECT_EQ(journal, std::vector<Text>{u"main 1031 Ferrowind"});
}

// An empty tag reads as 0, which discovery takes as no language chosen and replaces with the
// platform's user default. Starting from 1031 shows that the earlier choice is dropped.
TEST_F(LanguageSwitchTest, ATagWithoutDigitsFallsBackToTheUsersLanguage) {
    platform.userDefault = 1036;
    state.languageId = 1031;
    SwitchLanguage(LanguageIdFromTag(u""), state, languages, windows);
    EXPECT_EQ(state.languageId, 1036);
}

TEST(OpenWindowsTest, WindowsComeAndGoAndAWindowOpenedTwiceIsReachedOnce) {
    struct Counting : ILanguageWindow {
        int applied = 0;
        void ApplyLanguage() override { ++applied; }
    } main, about;
    OpenWindows windows;
    windows.Open(main);
    windows.Open(about);
    windows.Open(about);  // loaded again: one entry
    windows.ApplyLanguageToAll();
    EXPECT_EQ(main.applied, 1);
    EXPECT_EQ(about.applied, 1);

    // One Close is enough after two calls of Open, since the second added no entry. The list
    // refers to the window object itself, so a window has to be closed before it is destroyed.
    windows.Close(about);
    EXPECT_FALSE(windows.IsOpen(&about));
    EXPECT_TRUE(windows.IsOpen(&main));
    windows.ApplyLanguageToAll();
    EXPECT_EQ(main.applied, 2);
    EXPECT_EQ(about.applied, 1);
}

}  // namespace
}  // namespace fw
