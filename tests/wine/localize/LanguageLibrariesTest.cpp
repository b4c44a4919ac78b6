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
#include "localize/StringTable.h"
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
        EXPECT_EQ(table.myLoadResString(static_cast<int32_t>(e.id)), source.at(e.id)) << e.id;
    // An id in neither table: reported, and empty.
    EXPECT_EQ(table.myLoadResString(63), Text());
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
    EXPECT_EQ(table.myLoadResString(IDS_PROGRAM_TITLE), u"Ferrowind (Teil)");
    EXPECT_EQ(table.myLoadResString(IDS_EXIT), u"Beenden");
    EXPECT_EQ(table.myLoadResString(IDS_OK), u"OK");                              // empty there
    EXPECT_EQ(table.myLoadResString(IDS_LOGOUT_ERRORS), u" error(s) encountered in logout process.");  // absent
    EXPECT_TRUE(boxes.shown.empty());
    platform.FreeLibrary(library);

    // Replaced by the next language: the same id in the new words.
    library = platform.LoadLibraryAsData(u"bin\\Ferrowind_FRA.dll");
    ASSERT_NE(library, 0u);
    EXPECT_EQ(table.myLoadResString(IDS_EXIT), u"Quitter");
    platform.FreeLibrary(library);
}

TEST(LanguageServicesTest, MissingLibraryNamesAndTheUsersLanguage) {
    Win32LanguageServices platform;
    EXPECT_EQ(platform.LoadLibraryAsData(u"bin\\Ferrowind_XYZ.dll"), 0u);
    EXPECT_NE(platform.UserDefaultLanguageId(), 0);
    const Text german = platform.LanguageName(1031);
    const Text english = platform.LanguageName(1033);
    EXPECT_NE(german.find(u"German"), Text::npos) << ToUtf8(german);
    EXPECT_NE(english.find(u"English"), Text::npos) << ToUtf8(english);
    EXPECT_NE(platform.LanguageName(1041), Text());
}

}  // namespace
}  // namespace fw
