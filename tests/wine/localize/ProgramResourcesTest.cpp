// The resources of the built Ferrowind.exe (loaded as a data file from bin/,
// relative to the build folder the tests run in) and of this test program,
// which links the same Ferrowind.rc.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FerrowindRes.h"
#include "localize/EnglishStrings.h"
#include "localize/StringTable.h"
#include "platform/AppError.h"
#include "win32/Win32ResourceStrings.h"

namespace fw {
namespace {

// Checks that the strings, version data, icon and manifest built into the executable are what the
// code expects. The fixture loads the program as data before each of its tests, which read
// resources through that handle or, for version data, by path. The last test reads the running
// module's own string table. Both tables are compared with EnglishStrings(), so a text changed on
// one side only fails here.
constexpr wchar_t kProgramPath[] = L"bin\\Ferrowind.exe";

struct LibraryCloser {
    void operator()(HMODULE m) const { FreeLibrary(m); }
};
using UniqueLibrary = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryCloser>;

class ProgramResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        program.reset(LoadLibraryExW(kProgramPath, nullptr, LOAD_LIBRARY_AS_DATAFILE));
        ASSERT_TRUE(program) << "cannot load "
                             << "bin/Ferrowind.exe, error " << GetLastError();
    }
    // Zero would select the test program itself, whose table holds the same texts. The load check
    // in SetUp therefore keeps the tests from passing against the wrong module.
    LibraryHandle Handle() const {
        return static_cast<LibraryHandle>(reinterpret_cast<ULONG_PTR>(program.get()));
    }

    UniqueLibrary program;
    Win32ResourceStrings strings;
};

TEST_F(ProgramResourcesTest, EveryStringOfTheTableIsInTheProgramExactly) {
    for (const EnglishString& e : EnglishStrings()) {
        SCOPED_TRACE(e.id);
        std::vector<char16_t> buffer(1200, u'\0');
        const int count = strings.LoadText(Handle(), e.id, buffer.data(), 1200);
        // A negative count is clamped to 0, since as a length it would turn into a huge unsigned
        // value.
        EXPECT_EQ(Text(buffer.data(), count > 0 ? count : 0), e.text);
    }
    // Windows stores strings in blocks of 16 ids: 63 ends one block and 64 starts the next.
    // 0x1000D is 65536 + 13, so an id cut to 16 bits would wrongly find string 13.
    for (uint32_t id : {63u, 64u, 100u, 143u, 0x1000Du}) {
        SCOPED_TRACE(id);
        char16_t buffer[1200] = {};
        EXPECT_EQ(strings.LoadText(Handle(), id, buffer, 1200), 0);
    }
}

TEST_F(ProgramResourcesTest, StringTableReadsALibraryLoadedAsData) {
    // The program itself stands in for a language library: same ids, so every
    // text comes from the library, and nothing is reported.
    struct NoBoxes : IMessageBoxes {
        MsgResult Show(TextView text, TextView, MsgButtons) override {
            ADD_FAILURE() << ToUtf8(text);
            return MsgResult::Ok;
        }
    } boxes;
    const LibraryHandle library = Handle();
    StringTable table(strings, boxes, library);
    for (const EnglishString& e : EnglishStrings())
        EXPECT_EQ(table.Load(static_cast<int32_t>(e.id)), e.text);
}

TEST_F(ProgramResourcesTest, VersionIconAndManifest) {
    DWORD ignored = 0;
    // VerQueryValueW hands out pointers into this block, so info must outlive fixed and every
    // value the lambda reads.
    const DWORD size = GetFileVersionInfoSizeW(kProgramPath, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(kProgramPath, 0, size, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize));
    // The major number fills the high 16 bits and the minor the low: 2 and 5 give 0x00020005.
    EXPECT_EQ(fixed->dwFileVersionMS,
              DWORD(FERROWIND_VERSION_MAJOR) << 16 | FERROWIND_VERSION_MINOR);
    // The third version part is the high word here and must be 0, matching the \".0.\" in the text
    // below.
    EXPECT_EQ(fixed->dwFileVersionLS, DWORD(FERROWIND_VERSION_REVISION));

    auto text = [&](const wchar_t* name) {
        wchar_t* value = nullptr;
        UINT length = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        // A missing entry gives an empty text, so the comparison fails instead of reading a null
        // pointer.
        if (!VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
            return Text();
        return Text(reinterpret_cast<const char16_t*>(value));
    };
    const std::string version = std::to_string(FERROWIND_VERSION_MAJOR) + "." +
                                std::to_string(FERROWIND_VERSION_MINOR) + ".0." +
                                std::to_string(FERROWIND_VERSION_REVISION);
    EXPECT_EQ(text(L"FileVersion"), FromUtf8(version));
    EXPECT_EQ(text(L"ProductName"), u"Ferrowind");
    EXPECT_EQ(text(L"LegalCopyright"), u"Copyright \u00A9 2026 Halvard Systems, Inc.");

    EXPECT_NE(FindResourceW(program.get(), MAKEINTRESOURCEW(IDI_FERROWIND), RT_GROUP_ICON),
              nullptr);
    // Id 1 is where Windows looks for the manifest of an executable.
    EXPECT_NE(FindResourceW(program.get(), MAKEINTRESOURCEW(1), RT_MANIFEST), nullptr);
}

// This test program links Ferrowind.rc too: its own table is the built-in one.
TEST(BuiltInStringTest, OwnModuleGivesEachTextWholeAndRaisesForAMissingId) {
    Win32ResourceStrings strings;
    for (const EnglishString& e : EnglishStrings())
        EXPECT_EQ(strings.BuiltInString(e.id), e.text) << e.id;
    // Where LoadText returns 0, BuiltInString throws. The message must carry the whole id, so
    // 0x1000D appears as 65549, not 13.
    for (uint32_t id : {63u, 143u, 5000u, 0x1000Du}) {
        SCOPED_TRACE(id);
        try {
            strings.BuiltInString(id);
            ADD_FAILURE() << "no error raised";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), kErrResourceNotFound);
            EXPECT_EQ(e.Description(),
                      u"Resource with identifier '" + ToDecimal(id) + u"' not found");
        }
    }
    // Handle 0 stands for the own module in the copying form too.
    char16_t buffer[1200] = {};
    EXPECT_EQ(strings.LoadText(0, 13, buffer, 1200), 9);
    EXPECT_EQ(Text(buffer), u"Ferrowind");
    // The copying form stops at capacity - 1 units.
    EXPECT_EQ(strings.LoadText(0, 13, buffer, 4), 3);
    // The buffer still held \"Ferrowind\", so reading back \"Fer\" proves that a terminator was
    // written at index 3.
    EXPECT_EQ(Text(buffer), u"Fer");
}

}  // namespace
}  // namespace fw
