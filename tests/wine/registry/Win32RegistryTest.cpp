// RegistryAPI over the real registry, on scratch keys under
// HKLM\Software\FerrowindTest that each test writes in the view it reads.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "common/RegistryCases.h"
#include "core/RegistryAPI.h"
#include "fakes/FakeCodePage.h"
#include "fakes/FakeRegistry.h"
#include "platform/AppError.h"
#include "win32/Win32CodePage.h"
#include "win32/Win32Registry.h"

namespace fw {
namespace {

// The same key twice: narrow for RegistryAPI, wide for the Win32 calls that prepare it. RemoveAll
// spells its last part a third time, so the three have to change together.
constexpr char kTestKey[] = "Software\\FerrowindTest";
constexpr wchar_t kTestKeyW[] = L"Software\\FerrowindTest";

// Writes and removes scratch keys in one registry view.
class ScratchKeys {
  public:
    // The view is an extra access flag added to each open: 0 takes the process's own view,
    // KEY_WOW64_32KEY the 32-bit one.
    explicit ScratchKeys(REGSAM view) : view_(view) {}

    // Opens the key if it exists and otherwise creates it with any missing parents, so
    // "Only\\Switch 1" makes both levels. The caller closes the handle; after a failure, which is
    // reported here, it is null.
    HKEY Create(const std::wstring& subPath = L"") {
        const std::wstring path =
            subPath.empty() ? std::wstring(kTestKeyW) : kTestKeyW + (L"\\" + subPath);
        HKEY key = nullptr;
        const LONG result = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                                            KEY_ALL_ACCESS | view_, nullptr, &key, nullptr);
        EXPECT_EQ(result, ERROR_SUCCESS);
        return key;
    }
    // The size is in bytes and the data is stored exactly as given, with no terminator added. That
    // lets the tests write values that are cut short or empty.
    void SetRaw(const std::wstring& name, DWORD type, const void* data, DWORD size) {
        HKEY key = Create();
        EXPECT_EQ(RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // "abc" is stored as 8 bytes with its terminator and as 6 without, at two bytes a character.
    void SetText(const std::wstring& name, const std::wstring& text, bool terminated = true) {
        SetRaw(name, REG_SZ, text.c_str(),
               static_cast<DWORD>((text.size() + (terminated ? 1 : 0)) * sizeof(wchar_t)));
    }
    void AddSubKey(const std::wstring& name) { RegCloseKey(Create(name)); }
    // RegDeleteTreeW takes no view flag, so the view is chosen by opening the parent with it. A
    // missing scratch key is normal on a first run, so the result is not looked at.
    void RemoveAll() {
        HKEY software = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software", 0, KEY_ALL_ACCESS | view_, &software) ==
            ERROR_SUCCESS) {
            RegDeleteTreeW(software, L"FerrowindTest");
            RegCloseKey(software);
        }
    }

  private:
    REGSAM view_;
};

class Win32RegistryTest : public ::testing::Test {
  protected:
    // Clears what an interrupted run may have left, then makes the key empty. A value that isn't
    // found is then missing from an existing key, which is a different case from a missing key.
    void SetUp() override {
        scratch.RemoveAll();
        RegCloseKey(scratch.Create());
    }
    void TearDown() override { scratch.RemoveAll(); }

    // The default is a text that no case stores, so a refused or missing value can be told from
    // one that was read, even from an empty one.
    Variant Read(const char* name, int16_t selector) {
        return api.RegReadValue(kHKeyLocalMachine, kTestKey, name, selector, Variant(u"default"));
    }

    ScratchKeys scratch{0};  // the test's own view, as the adapter reads it
    // The adapters stand before api because members are initialised in order of declaration and
    // api is built from them.
    Win32Registry registry;
    Win32CodePage codePage;
    RegistryAPI api{registry, codePage};
};

// The two long cases lie either side of the limit: 1023 characters and a terminator make 1024
// bytes in the ANSI form and are read, while one character more gives the default. Spaces at both
// ends are kept, and a value stored without a terminator is read whole.
TEST_F(Win32RegistryTest, TextValuesThroughTheAnsiFunctions) {
    const struct {
        const char* name;
        std::wstring stored;
        bool terminated;
        std::optional<Text> expected;  // nullopt: the default
    } cases[] = {
        {"Plain", L"  Switch.cfg  ", true, u"  Switch.cfg  "},
        {"Chars1023", std::wstring(1023, L'a'), true, Text(1023, u'a')},
        {"Chars1024", std::wstring(1024, L'a'), true, std::nullopt},
        {"Accented", L"Caf\u00E9", true, u"Caf\u00E9"},
        {"Unterminated", L"abc", false, u"abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Widens the name character by character, which is right for ASCII names only.
        scratch.SetText(std::wstring(c.name, c.name + strlen(c.name)), c.stored, c.terminated);
        const Variant got = Read(c.name, kRegSelectText);
        EXPECT_EQ(got, c.expected ? Variant(*c.expected) : Variant(u"default"))
            << DescribeVariant(got);
    }
}

TEST_F(Win32RegistryTest, ATextValueWithNoBytesReadsAsEmptyText) {
    // No bytes at all, not even a terminator. The value exists, so the answer is empty text and
    // not the default.
    scratch.SetRaw(L"Empty", REG_SZ, L"", 0);
    EXPECT_EQ(Read("Empty", kRegSelectText), Variant(u""));
}

TEST_F(Win32RegistryTest, MissingValuesAndKeysGiveTheDefault) {
    EXPECT_EQ(Read("Absent", kRegSelectText), Variant(u"default"));
    EXPECT_EQ(Read("Absent", kRegSelectDword), Variant(u"default"));
    // With an empty Variant as the default, the same empty Variant comes back: the default is
    // handed on whatever its type.
    EXPECT_EQ(api.RegReadValue(kHKeyLocalMachine, "Software\\FerrowindTest\\Nowhere", "X",
                               kRegSelectText, Variant()),
              Variant());
}

TEST_F(Win32RegistryTest, DwordAndBinaryValues) {
    const DWORD version = 0x00040000;
    scratch.SetRaw(L"Version Number", REG_DWORD, &version, sizeof version);
    // One size at the limit for binary values and one just over it: 4096 bytes are read, 4097 give
    // the default.
    const std::string bytes4096(4096, '\x5A'), bytes4097(4097, '\x5A');
    scratch.SetRaw(L"Bin4096", REG_BINARY, bytes4096.data(), 4096);
    scratch.SetRaw(L"Bin4097", REG_BINARY, bytes4097.data(), 4097);
    // A binary value of no bytes is still a value and reads as an empty array.
    scratch.SetRaw(L"Bin0", REG_BINARY, nullptr, 0);

    EXPECT_EQ(Read("Version Number", kRegSelectDword), Variant(int32_t{0x00040000}));
    // The server's spelling of its key ends in a backslash: the registry takes it.
    EXPECT_EQ(api.RegReadValue(kHKeyLocalMachine, "Software\\FerrowindTest\\", "Version Number",
                               kRegSelectDword, Variant()),
              Variant(int32_t{0x00040000}));
    EXPECT_EQ(Read("Bin4096", kRegSelectBinary), Variant(Bytes(4096, 0x5A)));
    EXPECT_EQ(Read("Bin4097", kRegSelectBinary), Variant(u"default"));
    EXPECT_EQ(Read("Bin0", kRegSelectBinary), Variant(Bytes()));
    // The value exists, so it is the selector 2 that is refused, by an exception and not by the
    // default.
    EXPECT_THROW(Read("Version Number", 2), AppError);
}

TEST_F(Win32RegistryTest, KeyExistence) {
    scratch.AddSubKey(L"Integration1");
    EXPECT_TRUE(api.RegKeyExists(kHKeyLocalMachine, "Software\\FerrowindTest\\Integration1"));
    // Registry key names are compared without regard to case.
    EXPECT_TRUE(api.RegKeyExists(kHKeyLocalMachine, "SOFTWARE\\FERROWINDTEST\\integration1"));
    EXPECT_FALSE(api.RegKeyExists(kHKeyLocalMachine, "Software\\FerrowindTest\\Integration2"));
}

TEST_F(Win32RegistryTest, SubkeyListing) {
    // Creates "Only" on the way. The listing gives a subkey's own name without its path.
    scratch.AddSubKey(L"Only\\Switch 1");
    EXPECT_EQ(api.RegEnumSubKeys(kHKeyLocalMachine, "Software\\FerrowindTest\\Only"),
              (std::vector<Text>{u"Switch 1"}));

    std::vector<Text> expected;
    for (int i = 0; i < 150; ++i) {
        wchar_t name[16];
        // Padding to three digits makes alphabetical order the same as numeric order, so the list
        // can be compared as it stands.
        swprintf(name, 16, L"Many\\K%03d", i);
        scratch.AddSubKey(name);
        // Builds the same names for the expectation: 7 gives K007, 42 gives K042 and 149 gives
        // K149.
        expected.push_back(FromUtf8("K" +
                                    std::string(i < 10    ? "00"
                                                : i < 100 ? "0"
                                                          : "") +
                                    std::to_string(i)));
    }
    EXPECT_EQ(api.RegEnumSubKeys(kHKeyLocalMachine, "Software\\FerrowindTest\\Many"), expected);

    // A key without subkeys raises an error just as a missing key does, not an empty list; only
    // the number tells the two apart.
    const struct {
        const char* path;
        int32_t number;
    } failures[] = {{"Software\\FerrowindTest\\Only\\Switch 1", ERROR_NO_MORE_ITEMS},
                    {"Software\\FerrowindTest\\Nowhere", ERROR_FILE_NOT_FOUND}};
    for (const auto& f : failures) {
        SCOPED_TRACE(f.path);
        // The error is caught by hand because its number is checked too, which EXPECT_THROW can't
        // do.
        try {
            api.RegEnumSubKeys(kHKeyLocalMachine, f.path);
            ADD_FAILURE() << "no error raised";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), f.number);
        }
    }
}

// The table the native test runs against the double: values written as the
// server writes them (text through the wide functions) and subkeys added in
// one order read back alike from the real registry and from the double.
TEST_F(Win32RegistryTest, TheRealRegistryAndTheDoubleAnswerTheSharedCasesAlike) {
    FakeRegistry fake;
    FakeCodePage fakeCodePage;
    RegistryAPI fakeApi{fake, fakeCodePage};
    for (const auto& c : test_support::RegistryValueCases()) {
        SCOPED_TRACE(c.name);
        const std::wstring name(c.name, c.name + strlen(c.name));
        if (c.type == kRegSz) {
            const std::wstring wide(c.stored.begin(), c.stored.end());  // ASCII only
            // Each stored character becomes a wide one and nothing is appended, so a terminator is
            // present only if the table's text includes it.
            scratch.SetRaw(name, REG_SZ, wide.data(), static_cast<DWORD>(wide.size() * sizeof(wchar_t)));
        } else {
            scratch.SetRaw(name, c.type, c.stored.data(), static_cast<DWORD>(c.stored.size()));
        }
        // The double gets the table's bytes unwidened, while the real registry got wide text; both
        // still have to answer alike.
        fake.SetValue(kTestKey, c.name, c.type, std::vector<uint8_t>(c.stored.begin(), c.stored.end()));
        const Variant expected = c.expected.value_or(Variant(u"default"));
        const Variant real = Read(c.name, c.selector);
        EXPECT_EQ(real, expected) << "the registry: " << DescribeVariant(real);
        const Variant doubled = fakeApi.RegReadValue(kHKeyLocalMachine, kTestKey, c.name, c.selector, Variant(u"default"));
        EXPECT_EQ(doubled, expected) << "the double: " << DescribeVariant(doubled);
    }
    // Each case gets its own key, Listing1, Listing2 and so on, so that subkeys of one case don't
    // show up in the next.
    int n = 0;
    for (const auto& c : test_support::SubkeyListingCases()) {
        SCOPED_TRACE(c.name);
        const std::string key = "Listing" + std::to_string(++n);
        for (const std::string& sub : c.added) {
            scratch.AddSubKey(std::wstring(key.begin(), key.end()) + L"\\" + std::wstring(sub.begin(), sub.end()));
            fake.AddKey(std::string(kTestKey) + "\\" + key + "\\" + sub);
        }
        const std::string path = std::string(kTestKey) + "\\" + key;
        EXPECT_EQ(api.RegEnumSubKeys(kHKeyLocalMachine, path), c.listed) << "the registry";
        EXPECT_EQ(fakeApi.RegEnumSubKeys(kHKeyLocalMachine, path), c.listed) << "the double";
    }
}

// The extra access flag picks the view: a key written only in the 32-bit view
// is seen through KEY_WOW64_32KEY and not by the 64-bit program's own view.
TEST_F(Win32RegistryTest, TheViewFollowsTheExtraAccessFlag) {
    ScratchKeys scratch32(KEY_WOW64_32KEY);
    // SetUp clears only the test's own view, so leftovers in this one have to be removed here.
    scratch32.RemoveAll();
    scratch32.SetText(L"Where", L"32-bit view");
    Win32Registry registry32(KEY_WOW64_32KEY);
    RegistryAPI api32(registry32, codePage);
    EXPECT_EQ(api32.RegReadValue(kHKeyLocalMachine, kTestKey, "Where", kRegSelectText, Variant()),
              Variant(u"32-bit view"));
    // The key itself exists in this view, made by SetUp, but it holds no "Where".
    EXPECT_EQ(Read("Where", kRegSelectText), Variant(u"default"));
    // TearDown does not reach this view either.
    scratch32.RemoveAll();
}

}  // namespace
}  // namespace fw
