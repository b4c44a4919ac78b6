// The shipped language libraries (bin/Ferrowind_<code>.dll, relative to the
// build folder the tests run in): loaded as data only, read with LoadStringW
// through the string table, and named by the platform.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>

#include "localize/EnglishStrings.h"
#include "localize/FerrowindResCONST.h"
#include "localize/Languages.h"
#include "localize/StringTable.h"
#include "win32/Win32Files.h"
#include "win32/Win32LanguageServices.h"
#include "win32/Win32ResourceStrings.h"

namespace fw {
namespace {

struct RecordingBoxes : IMessageBoxes {
    std::vector<Text> shown;
    MsgResult Show(TextView text, TextView, MsgButtons) override {
        shown.emplace_back(text);
        return MsgResult::Ok;
    }
};

// The texts of a library's .rc source, as UTF-16.
std::map<uint32_t, Text> SourceTexts(const char* code) {
    std::ifstream in(std::filesystem::path(FERROWIND_SOURCE_DIR) / "lang" / (std::string("Ferrowind_") + code + ".rc"),
                     std::ios::binary);
    std::map<uint32_t, Text> texts;
    const std::regex entry(R"re(^\s*(\d+)\s*,\s*"(.*)"\s*\r?$)re");
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_match(line, m, entry)) texts[static_cast<uint32_t>(std::stoul(m[1]))] = FromUtf8(m[2].str());
    }
    return texts;
}

class LanguageLibrariesTest : public ::testing::TestWithParam<const char*> {
protected:
    static Text Path(const char* code) {
        return u"bin\\Ferrowind_" + FromUtf8(code) + u".dll";
    }
    Win32LanguageServices platform;
    Win32ResourceStrings resources;
    RecordingBoxes boxes;
};

TEST_P(LanguageLibrariesTest, EveryTextOfTheSourceReadThroughTheStringTable) {
    const std::map<uint32_t, Text> source = SourceTexts(GetParam());
    ASSERT_EQ(source.size(), EnglishStrings().size());
    LibraryHandle library = platform.LoadLibraryAsData(Path(GetParam()));
    ASSERT_NE(library, 0u);
    StringTable table(resources, boxes, library);
    for (const EnglishString& e : EnglishStrings())
        EXPECT_EQ(table.Load(static_cast<int32_t>(e.id)), source.at(e.id)) << e.id;
    // An id in neither table: reported, and empty.
    EXPECT_EQ(table.Load(63), Text());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].rfind(u"error in myLoadResString: ", 0), 0u);
    platform.FreeLibrary(library);
}

TEST_P(LanguageLibrariesTest, MappedAsDataWithNoCodeToRun) {
    const Text path = Path(GetParam());
    const LibraryHandle library = platform.LoadLibraryAsData(path);
    ASSERT_NE(library, 0u);
    // A data-file mapping is marked in the handle's low bits and is not a
    // module of the process.
    EXPECT_NE(library & 3u, 0u);
    EXPECT_EQ(GetModuleHandleW(reinterpret_cast<const wchar_t*>(path.c_str())), nullptr);
    platform.FreeLibrary(library);

    // The file itself: no entry point, nothing imported.
    std::ifstream in(std::filesystem::path(reinterpret_cast<const wchar_t*>(path.c_str())), std::ios::binary);
    const std::string image((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(image.size(), sizeof(IMAGE_DOS_HEADER));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image.data() + dos->e_lfanew);
    EXPECT_EQ(nt->OptionalHeader.AddressOfEntryPoint, 0u);
    EXPECT_NE(nt->FileHeader.Characteristics & IMAGE_FILE_DLL, 0);
    // The linker may leave an import table holding only its terminator.
    const IMAGE_DATA_DIRECTORY imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.Size != 0) {
        const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
        const IMAGE_SECTION_HEADER* holder = nullptr;
        for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i)
            if (imports.VirtualAddress >= section[i].VirtualAddress &&
                imports.VirtualAddress < section[i].VirtualAddress + section[i].Misc.VirtualSize)
                holder = &section[i];
        ASSERT_NE(holder, nullptr);
        const size_t offset = imports.VirtualAddress - holder->VirtualAddress + holder->PointerToRawData;
        ASSERT_LE(offset + sizeof(IMAGE_IMPORT_DESCRIPTOR), image.size());
        const auto* first = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(image.data() + offset);
        EXPECT_EQ(first->Name, 0u) << "imports a library";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageLibrariesTest, ::testing::Values("DEU", "FRA", "ESN", "JPN"));

TEST(PartialLanguageLibraryTest, MissingAndEmptyTextsFallBackToEnglish) {
    Win32LanguageServices platform;
    Win32ResourceStrings resources;
    RecordingBoxes boxes;
    LibraryHandle library = platform.LoadLibraryAsData(u"testdata\\PartialLanguage.dll");
    ASSERT_NE(library, 0u);
    StringTable table(resources, boxes, library);
    EXPECT_EQ(table.Load(IDS_PROGRAM_TITLE), u"Ferrowind (Teil)");
    EXPECT_EQ(table.Load(IDS_EXIT), u"Beenden");
    EXPECT_EQ(table.Load(IDS_OK), u"OK");                              // empty there
    EXPECT_EQ(table.Load(IDS_LOGOUT_ERRORS), u" error(s) encountered in logout process.");  // absent
    EXPECT_TRUE(boxes.shown.empty());
    platform.FreeLibrary(library);

    // Replaced by the next language: the same id in the new words.
    library = platform.LoadLibraryAsData(u"bin\\Ferrowind_FRA.dll");
    ASSERT_NE(library, 0u);
    EXPECT_EQ(table.Load(IDS_EXIT), u"&Quitter");
    platform.FreeLibrary(library);
}

TEST(LanguageServicesTest, MissingLibraryNamesAndTheUsersLanguage) {
    Win32LanguageServices platform;
    EXPECT_EQ(platform.LoadLibraryAsData(u"bin\\Ferrowind_XYZ.dll"), 0u);
    EXPECT_NE(platform.UserInterfaceLanguageId(), 0);
    const Text german = platform.LanguageName(1031);
    const Text english = platform.LanguageName(1033);
    EXPECT_NE(german.find(u"German"), Text::npos) << ToUtf8(german);
    EXPECT_NE(english.find(u"English"), Text::npos) << ToUtf8(english);
    EXPECT_NE(platform.LanguageName(1041), Text());
}

// Texts as long as the buffer and longer are cut to 1,199 units, never
// overrun it.
TEST(LongLanguageLibraryTest, TextsAreCutToTheBuffer) {
    Win32LanguageServices platform;
    Win32ResourceStrings resources;
    RecordingBoxes boxes;
    const LibraryHandle library = platform.LoadLibraryAsData(u"testdata\\LongLanguage.dll");
    ASSERT_NE(library, 0u);
    StringTable table(resources, boxes, library);
    Text digits;
    while (digits.size() < 1200) digits += u"0123456789";
    Text letters;
    while (letters.size() < 3000) letters += u"abcdefghij";
    struct Case {
        int32_t id;
        Text expected;
    };
    const Case cases[] = {
        {26, digits.substr(0, 1199)},   // exactly what fits
        {33, digits.substr(0, 1199)},   // one more than fits
        {13, letters.substr(0, 1199)},  // far longer
    };
    for (const Case& c : cases) EXPECT_EQ(table.Load(c.id), c.expected) << c.id;
    EXPECT_TRUE(boxes.shown.empty());
    platform.FreeLibrary(library);
}

// A language library beside the program that is no library at all, or cut
// short: the real discovery and load take it for a missing library, so
// English applies, without a message and without a crash. Its name alone
// still offers the language.
class BadLanguageLibraryTest : public ::testing::Test {
protected:
    // The program's folder is the test's own; everything else is the real file system.
    struct FolderFiles : Win32Files {
        Text folder;
        Text ProgramFolder() override { return folder; }
        Text ProgramFileName() override { return u"Ferrowind"; }
    };

    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::filesystem::path(temp) / L"ferrowind bad language";
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        files_.folder = Text(reinterpret_cast<const char16_t*>(folder_.wstring().c_str()));
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    static std::string ShippedGerman() {
        std::ifstream in(std::filesystem::path(L"bin\\Ferrowind_DEU.dll"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path folder_;
    FolderFiles files_;
};

TEST_F(BadLanguageLibraryTest, FallsBackToEnglishInSilence) {
    const std::string german = ShippedGerman();
    ASSERT_GT(german.size(), 4096u);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(german.data());
    const size_t headersEnd = static_cast<size_t>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS);
    const std::map<uint32_t, Text> germanTexts = SourceTexts("DEU");
    struct Case {
        const char* name;
        std::string bytes;
        bool asFolder = false;
    };
    const Case cases[] = {
        {"a text file", "This is not a language library.\r\n"},
        {"an empty file", ""},
        {"the two letters of an image only", "MZ"},
        {"random bytes after the image's mark", "MZ" + std::string(5000, '\xA5')},
        {"cut inside the headers", german.substr(0, headersEnd - 8)},
        {"cut just past the headers", german.substr(0, headersEnd + 64)},
        {"cut in half", german.substr(0, german.size() / 2)},
        {"one byte short", german.substr(0, german.size() - 1)},
        {"a folder of that name", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path library = folder_ / L"Ferrowind_DEU.dll";
        std::error_code ignored;
        std::filesystem::remove_all(library, ignored);
        if (c.asFolder)
            std::filesystem::create_directory(library);
        else
            std::ofstream(library, std::ios::binary) << c.bytes;

        LanguageState state;
        state.languageId = 1031;
        Win32LanguageServices platform;
        RecordingBoxes boxes;
        Languages languages(state, platform, files_, boxes);
        languages.InitializeLanguages();
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(state.languageCodes, c.asFolder ? std::vector<Text>{Text()} : std::vector<Text>{u"DEU"});

        // A library the system still maps gives its own texts where it can
        // and English elsewhere; anything else gives English throughout.
        Win32ResourceStrings resources;
        StringTable table(resources, boxes, state.languageLibrary);
        for (const EnglishString& e : EnglishStrings()) {
            const Text text = table.Load(static_cast<int32_t>(e.id));
            if (state.languageLibrary == 0 || text != germanTexts.at(e.id)) {
                EXPECT_EQ(text, Text(e.text)) << e.id;
            }
        }
        EXPECT_TRUE(boxes.shown.empty());
        if (state.languageLibrary != 0) platform.FreeLibrary(state.languageLibrary);
    }
}

}  // namespace
}  // namespace fw
