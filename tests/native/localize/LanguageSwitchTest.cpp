// The font table, the About window's language menu, and the switch that
// reaches every open window through the registry of windows and
// initialisers.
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
    EXPECT_EQ(FontForLanguage(1041).face.size(), 8u);
}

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
    LanguageSwitchTest() {
        resources.libraries[0x5000] = {{IDS_NO_LANGUAGES, u"keine Sprachen geladen"}};
    }

    void AddLibrary(const char16_t* code, LibraryHandle handle) {
        const Text path = Text(kFolder) + u"\\Ferrowind_" + code + u".dll";
        files.files[path] = "MZ";
        platform.AddLibrary(path, handle);
    }
    void OpenRecordingWindow(const Text& name, bool withInitialiser = true) {
        windows.Open({.name = name,
                      .setFormFonts = [this, name] { journal.push_back(name + u" fonts " + ToDecimal(state.languageId)); },
                      .refresh = [this, name] { journal.push_back(name + u" refresh"); }});
        if (withInitialiser)
            windows.AddInitialiser(name + u"_Auto_Init", [this, name] {
                journal.push_back(name + u"_Auto_Init " + strings.Load(IDS_PROGRAM_TITLE));
            });
    }

    LanguageState state;
    FakeFiles files;
    FakeLanguageServices platform;
    FakeMessageBoxes boxes;
    FakeResourceStrings resources;
    StringTable strings{resources, boxes, state.languageLibrary};
    OpenWindows windows;
    Languages languages{state, platform, files, boxes, [this] { windows.SetFormFontsOfAll(); }};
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
    EXPECT_EQ(items[0].tag, u" 1031");
    EXPECT_EQ(items[1].caption, u"English (United States)");
    EXPECT_EQ(items[1].tag, u" 1033");
}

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

TEST_F(LanguageSwitchTest, SwitchReappliesFontsAndCaptionsToEveryOpenWindowInTheNewLanguage) {
    resources.libraries[0x5000][IDS_PROGRAM_TITLE] = u"Ferrowind (DE)";
    AddLibrary(u"DEU", 0x5000);
    AddLibrary(u"ENU", 0x4000);
    languages.InitializeLanguages();
    OpenRecordingWindow(u"frmMain");
    OpenRecordingWindow(u"frmAbout");

    SwitchLanguage(u" 1031", state, languages, windows);

    EXPECT_EQ(state.languageId, 1031);
    EXPECT_EQ(state.languageLibrary, 0x5000u);
    EXPECT_EQ(journal, (std::vector<Text>{
                           // InitializeLanguages' own pass over the windows
                           u"frmMain fonts 1031", u"frmAbout fonts 1031",
                           // then window by window: fonts, initialiser by name, repaint
                           u"frmMain fonts 1031", u"frmMain_Auto_Init Ferrowind (DE)", u"frmMain refresh",
                           u"frmAbout fonts 1031", u"frmAbout_Auto_Init Ferrowind (DE)", u"frmAbout refresh",
                       }));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LanguageSwitchTest, AWindowWithoutInitialiserOrWithFailuresDoesNotStopTheOthers) {
    OpenRecordingWindow(u"frmHelp", false);  // open, but its initialiser not registered
    windows.Open({.name = u"frmBroken",
                  .setFormFonts = [] { throw AppError(5, u"Invalid procedure call"); },
                  .refresh = [] { throw AppError(438, u"Object doesn't support this property or method"); }});
    windows.AddInitialiser(u"frmBroken_Auto_Init", [] { throw AppError(91, u"Object variable not set"); });
    OpenRecordingWindow(u"frmMain");

    SwitchLanguage(u"1033", state, languages, windows);

    EXPECT_EQ(journal, (std::vector<Text>{
                           u"frmHelp fonts 1033", u"frmMain fonts 1033",
                           u"frmHelp fonts 1033", u"frmHelp refresh",
                           u"frmMain fonts 1033", u"frmMain_Auto_Init Ferrowind", u"frmMain refresh",
                       }));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LanguageSwitchTest, ATagWithoutDigitsFallsBackToTheUsersLanguage) {
    platform.userDefault = 1036;
    state.languageId = 1031;
    SwitchLanguage(u"", state, languages, windows);
    EXPECT_EQ(state.languageId, 1036);
}

TEST(OpenWindowsTest, WindowsComeAndGoAndInitialisersAreFoundByExactName) {
    OpenWindows windows;
    int calls = 0;
    windows.Open({.name = u"frmMain"});
    windows.Open({.name = u"frmAbout"});
    windows.Open({.name = u"frmAbout"});  // loaded again: one entry
    EXPECT_EQ(windows.Names(), (std::vector<Text>{u"frmMain", u"frmAbout"}));
    windows.Close(u"frmAbout");
    EXPECT_FALSE(windows.IsOpen(u"frmAbout"));
    EXPECT_TRUE(windows.IsOpen(u"frmMain"));

    windows.AddInitialiser(u"frmMain_Auto_Init", [&] { ++calls; });
    EXPECT_TRUE(windows.CallByName(u"frmMain_Auto_Init"));
    EXPECT_FALSE(windows.CallByName(u"frmmain_auto_init"));
    EXPECT_FALSE(windows.CallByName(u"frmHelp_Auto_Init"));
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace fw
