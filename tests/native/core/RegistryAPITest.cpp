/*
 * Runs RegistryAPI against an in-memory registry and code page and pins down what reads, existence
 * checks and subkey listings give at their limits. A test first puts keys and values into the
 * fake, then asks through the api, and the fixture checks afterwards that no key was left open or
 * closed wrongly. Reads answer a missing key, a missing value or an oversized value with the
 * caller's default, whereas a listing that finds no first name raises an AppError. State in the
 * fake lasts for a whole test, so looped cases either overwrite one value or use names of their
 * own.
 */
#include "core/RegistryAPI.h"

#include <gtest/gtest.h>

#include "common/RegistryCases.h"
#include "fakes/FakeCodePage.h"
#include "fakes/FakeRegistry.h"

namespace fw {
namespace {

constexpr char kKey[] = "Software\\Ostrel\\Test";

// Keeps zeros inside the view, but a view made from a plain literal ends at its first zero.
// BytesOf("abc") is three bytes without a terminator; to store one, pass the length, as in
// std::string_view("abc\0", 4).
std::vector<uint8_t> BytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

class RegistryAPITest : public ::testing::Test {
  protected:
    // Every operation closes what it opened, and only that.
    void TearDown() override {
        EXPECT_EQ(reg.OpenKeyCount(), 0u);
        EXPECT_EQ(reg.BadCloses(), 0);
    }

    // Overwrites the same value "V" on each call, so cases in a loop do not affect one another.
    // `type` is what the registry stores and `selector` what the reader asks for; they are
    // separate so that mismatches can be tested.
    Variant ReadRaw(std::vector<uint8_t> bytes, uint32_t type, int16_t selector,
                    const Variant& dflt = Variant()) {
        reg.SetValue(kKey, "V", type, std::move(bytes));
        return api.RegReadValue(kHKeyLocalMachine, kKey, "V", selector, dflt);
    }

    // The two fakes must stay declared before `api`: members are constructed in declaration order,
    // and its initializer uses both.
    FakeRegistry reg;
    FakeCodePage codePage;
    RegistryAPI api{reg, codePage};
};

// --- Text values -----------------------------------------------------------

struct TextCase {
    const char* what;
    std::vector<uint8_t> stored;
    uint32_t type;
    std::optional<Text> expected;  // nullopt: the default comes back
};

TEST_F(RegistryAPITest, TextValuesAreCutAtTheirTerminatorAndLimitedTo1023Characters) {
    // The limit is 1024 stored bytes, terminator included: 1023 characters and a zero just fit,
    // 1024 and a zero make 1025 bytes and give the default, yet 1024 without a terminator fit and
    // all come back.
    const std::string a1023(1023, 'a'), a1024(1024, 'a');
    const TextCase cases[] = {
        {"plain", BytesOf(std::string_view("abc\0", 4)), kRegSz, u"abc"},
        {"1023 characters", BytesOf(a1023 + '\0'), kRegSz, Text(1023, u'a')},
        {"1024 characters", BytesOf(a1024 + '\0'), kRegSz, std::nullopt},
        {"far too long", BytesOf(std::string(5000, 'x') + '\0'), kRegSz, std::nullopt},
        {"no bytes at all", {}, kRegSz, u""},
        {"terminator only", {0}, kRegSz, u""},
        // Written without a terminator: the last byte is a character and stays.
        {"unterminated", BytesOf("abc"), kRegSz, u"abc"},
        {"unterminated 1024 characters", BytesOf(a1024), kRegSz, Text(1024, u'a')},
        // Only the terminator goes; zeros inside the data are data.
        {"embedded zero", BytesOf(std::string_view("a\0b\0", 4)), kRegSz, Text(u"a\0b", 3)},
        {"blanks kept", BytesOf(std::string_view("  x  \0", 6)), kRegSz, u"  x  "},
        {"code page", BytesOf(std::string_view("Caf\xE9 \x80\0", 7)), kRegSz, u"Caf\u00E9 \u20AC"},
        // The stored type is not compared with the selector.
        {"DWORD read as text", {'A', 'B', 'C', 0}, kRegDword, u"ABC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No case stores the text "default", so a refused value cannot be mistaken for one that
        // was read, not even for an empty one.
        const Variant got = ReadRaw(c.stored, c.type, kRegSelectText, Variant(u"default"));
        EXPECT_EQ(got, c.expected ? Variant(*c.expected) : Variant(u"default"))
            << DescribeVariant(got);
    }
}

TEST_F(RegistryAPITest, MissingKeyOrValueGivesTheDefaultWithoutError) {
    // Creates the key as well, so that the "Absent" reads below miss only the value, while the
    // "Nowhere" read misses the key.
    reg.SetText(kKey, "Present", "x");
    const Variant empty;
    EXPECT_EQ(
        api.RegReadValue(kHKeyLocalMachine, "Software\\Nowhere", "Present", kRegSelectText, empty),
        empty);
    EXPECT_EQ(api.RegReadValue(kHKeyLocalMachine, kKey, "Absent", kRegSelectText, empty), empty);
    EXPECT_EQ(
        api.RegReadValue(kHKeyLocalMachine, kKey, "Absent", kRegSelectDword, Variant(int32_t{7})),
        Variant(int32_t{7}));
    // The default comes back as it was given: text here, although binary was asked for.
    EXPECT_EQ(api.RegReadValue(kHKeyLocalMachine, kKey, "Absent", kRegSelectBinary, Variant(u"d")),
              Variant(u"d"));
    EXPECT_TRUE(api.RegReadValue(kHKeyLocalMachine, kKey, "Absent", kRegSelectText, empty)
                    .AsText()
                    .empty());
}

TEST_F(RegistryAPITest, KeyAndValueNamesIgnoreCaseAndATrailingBackslash) {
    reg.SetText("Software\\Ostrel\\SystemParameters\\1.0", "ZellProgID", "Some.Connector.1");
    EXPECT_EQ(api.RegReadValue(kHKeyLocalMachine, "SOFTWARE\\Ostrel\\SystemParameters\\1.0\\",
                               "zellprogid", kRegSelectText, Variant()),
              Variant(u"Some.Connector.1"));
}

// --- Binary and 32-bit values ------------------------------------------------

TEST_F(RegistryAPITest, BinaryValuesComeBackWithTheirExactSizeUpTo4096Bytes) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{17}, size_t{4095}, size_t{4096}}) {
        SCOPED_TRACE(size);
        Bytes stored(size);
        // The bytes differ from their neighbours and repeat only after 256, so shifted or lost
        // data shows; the product wraps to a byte, as at i = 37, where 259 becomes 3.
        for (size_t i = 0; i < size; ++i) stored[i] = static_cast<uint8_t>(i * 7);
        EXPECT_EQ(ReadRaw(stored, kRegBinary, kRegSelectBinary), Variant(stored));
    }
    EXPECT_EQ(ReadRaw(Bytes(4097, 1), kRegBinary, kRegSelectBinary, Variant(u"d")), Variant(u"d"));
    // A text value read as binary keeps its terminator.
    EXPECT_EQ(ReadRaw({'h', 'i', 0}, kRegSz, kRegSelectBinary), Variant(Bytes{'h', 'i', 0}));
}

TEST_F(RegistryAPITest, DwordValuesAreLittleEndianSigned32BitIntegers) {
    const struct {
        // Lowest byte first: 78 56 34 12 reads as 0x12345678. Two bytes 34 12 leave the upper half
        // zero, and an empty value is 0, not the default.
        std::vector<uint8_t> stored;
        uint32_t type;
        std::optional<int32_t> expected;
    } cases[] = {
        {{0x78, 0x56, 0x34, 0x12}, kRegDword, 0x12345678},
        {{0x00, 0x00, 0x04, 0x00}, kRegDword, 0x00040000},
        {{0xFF, 0xFF, 0xFF, 0xFF}, kRegDword, -1},
        {{0x00, 0x00, 0x00, 0x80}, kRegDword, INT32_MIN},
        // Shorter values of another type fill the low bytes.
        {{0x34, 0x12}, kRegBinary, 0x1234},
        {{}, kRegBinary, 0},
        // Eight bytes do not fit the four-byte buffer.
        {{1, 0, 0, 0, 0, 0, 0, 0}, 11 /* REG_QWORD */, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.size());
        const Variant got = ReadRaw(c.stored, c.type, kRegSelectDword, Variant(u"default"));
        EXPECT_EQ(got, c.expected ? Variant(*c.expected) : Variant(u"default"))
            << DescribeVariant(got);
    }
}

TEST_F(RegistryAPITest, OtherSelectorsRaiseUnsupportedValueTypeOnAnExistingKey) {
    reg.SetText(kKey, "V", "x");
    for (int16_t selector : {int16_t{0}, int16_t{2}, int16_t{7}, int16_t{11}, int16_t{-1}}) {
        SCOPED_TRACE(selector);
        try {
            api.RegReadValue(kHKeyLocalMachine, kKey, "V", selector, Variant());
            // Reached only when the call returns normally. It records a failure without leaving
            // the test, so the remaining selectors are still tried.
            ADD_FAILURE() << "no error raised";
        } catch (const AppError& e) {
            EXPECT_EQ(e.Number(), 1001);
            EXPECT_EQ(e.Description(), u"Unsupported value type");
        }
    }
    // The key is opened first: on a missing key the default comes back.
    EXPECT_EQ(api.RegReadValue(kHKeyLocalMachine, "Software\\Nowhere", "V", 2, Variant(u"d")),
              Variant(u"d"));
}

// --- Key existence -------------------------------------------------------------

TEST_F(RegistryAPITest, RegKeyExistsAnswersFalseForEveryFailureToOpen) {
    reg.AddKey("SOFTWARE\\Ostrel\\Tarn\\1.0\\Initialization\\Integrations\\Integration2");
    reg.AddKey("Software\\Locked");
    // The key exists but cannot be opened, so a false answer from RegKeyExists does not prove that
    // a key is absent.
    reg.FailOpen("Software\\Locked", 5);  // access denied
    EXPECT_TRUE(api.RegKeyExists(
        kHKeyLocalMachine,
        "SOFTWARE\\Ostrel\\Tarn\\1.0\\Initialization\\Integrations\\Integration2"));
    // Never added by itself: adding the deeper Integration2 key brought its parents into being.
    EXPECT_TRUE(api.RegKeyExists(kHKeyLocalMachine, "software\\ostrel\\"));
    EXPECT_FALSE(api.RegKeyExists(
        kHKeyLocalMachine,
        "SOFTWARE\\Ostrel\\Tarn\\1.0\\Initialization\\Integrations\\Integration3"));
    EXPECT_FALSE(api.RegKeyExists(kHKeyLocalMachine, "Software\\Locked"));
    EXPECT_FALSE(api.RegKeyExists(0x1234, "Software"));  // not a key at all
}

// --- Subkey listing --------------------------------------------------------------

TEST_F(RegistryAPITest, OneSubkeyIsListedWithExactlyItsName) {
    reg.AddKey("Software\\Ostrel\\Tarn\\1.0\\initialization\\Switch 1");
    const auto names =
        api.RegEnumSubKeys(kHKeyLocalMachine, "Software\\Ostrel\\Tarn\\1.0\\initialization");
    // Has to be an ASSERT: with an empty list the test must stop before names[0] is read.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], u"Switch 1");
    EXPECT_EQ(names[0].size(), 8u);  // no zero bytes or blanks from the 260-byte buffer
}

// The table the Wine test also runs against the real registry.
TEST_F(RegistryAPITest, TheSharedCasesReadAsTheRealRegistryReadsThem) {
    for (const auto& c : test_support::RegistryValueCases()) {
        SCOPED_TRACE(c.name);
        reg.SetValue(kKey, c.name, c.type, BytesOf(c.stored));
        const Variant got = api.RegReadValue(kHKeyLocalMachine, kKey, c.name, c.selector, Variant(u"default"));
        EXPECT_EQ(got, c.expected.value_or(Variant(u"default"))) << DescribeVariant(got);
    }
    int n = 0;
    for (const auto& c : test_support::SubkeyListingCases()) {
        SCOPED_TRACE(c.name);
        // A fresh key for each case keeps the names of one case out of the next listing. The key
        // exists only through the subkeys added under it, so a case with none would raise error 2
        // instead of listing nothing.
        const std::string key = "Software\\Listing" + std::to_string(++n);
        for (const std::string& name : c.added) reg.AddKey(key + "\\" + name);
        EXPECT_EQ(api.RegEnumSubKeys(kHKeyLocalMachine, key), c.listed);
    }
}

TEST_F(RegistryAPITest, SubkeysAreListedInTheRegistrysOrderWithTheirCodePageNames) {
    for (const char* name : {"Switch 1", "Ports", "SWITCH 2", "Caf\xE9"})
        reg.AddKey(std::string(kKey) + "\\" + name);
    // The order ignores case. Compared by plain character codes, "SWITCH 2" would come before
    // "Switch 1", because 'W' is lower than 'w'.
    EXPECT_EQ(api.RegEnumSubKeys(kHKeyLocalMachine, kKey),
              (std::vector<Text>{u"Caf\u00E9", u"Ports", u"Switch 1", u"SWITCH 2"}));
    // Four calls give the names and a fifth reports the end. The count covers everything done to
    // this fake, so a second listing in this test would change it.
    EXPECT_EQ(reg.EnumCalls(), 5);  // the listing stops at the first "no more items"
}

TEST_F(RegistryAPITest, ListingGrowsPastItsFirstRoomOf101Names) {
    // 101 names fill the first room exactly and 102 is the first count that must grow it.
    for (int count : {100, 101, 102, 201, 250}) {
        SCOPED_TRACE(count);
        const std::string key = "Software\\Many" + std::to_string(count);
        std::vector<Text> expected;
        for (int i = 0; i < count; ++i) {
            char name[16];
            // The zero padding makes text order equal number order; without it Key10 would sort
            // before Key2 and `expected` would be wrong.
            std::snprintf(name, sizeof name, "Key%03d", i);
            expected.push_back(FromUtf8(name));
        }
        // Added last first: the listing still comes in the registry's order.
        for (auto it = expected.rbegin(); it != expected.rend(); ++it) reg.AddKey(key + "\\" + ToUtf8(*it));
        EXPECT_EQ(api.RegEnumSubKeys(kHKeyLocalMachine, key), expected);
    }
}

TEST_F(RegistryAPITest, ANameTooLongForTheBufferEndsTheListing) {
    reg.AddKey(std::string(kKey) + "\\a first");
    reg.AddKey(std::string(kKey) + "\\" + std::string(259, 'n'));  // the longest that fits
    reg.AddKey(std::string(kKey) + "\\" + std::string(260, 'n'));
    reg.AddKey(std::string(kKey) + "\\z after");
    // The 260-character name sorts right after the 259-character one and needs 261 bytes with its
    // terminator. The listing stops there without an error, so "z after" is missing too.
    EXPECT_EQ(api.RegEnumSubKeys(kHKeyLocalMachine, kKey),
              (std::vector<Text>{u"a first", Text(259, u'n')}));
}

TEST_F(RegistryAPITest, EmptyPathListsTheRootItself) {
    reg.AddKey("SOFTWARE");
    reg.AddKey("SYSTEM");
    EXPECT_EQ(api.RegEnumSubKeys(kHKeyLocalMachine, ""),
              (std::vector<Text>{u"SOFTWARE", u"SYSTEM"}));
    // With an empty path the listing works on the root handle it was given; having opened nothing,
    // it has nothing to close.
    EXPECT_EQ(reg.OpenCalls(), 0);
}

TEST_F(RegistryAPITest, ListingFailsForAMissingKeyOrOneWithoutSubkeys) {
    reg.SetText(kKey, "OnlyAValue", "x");
    // Makes "Software\Long" a key whose first name already fails. With no name collected yet the
    // listing raises 234, whereas the same failure after a good name just ends the list.
    reg.AddKey(std::string("Software\\Long\\") + std::string(260, 'n'));
    const struct {
        const char* path;
        int32_t number;
    } cases[] = {
        {"Software\\Ostrel\\Tarn\\1.0\\initialization", 2},  // not found
        {kKey, 259},                                         // no subkeys
        {"Software\\Long", 234},                             // its only name does not fit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            api.RegEnumSubKeys(kHKeyLocalMachine, c.path);
            ADD_FAILURE() << "no error raised";
        } catch (const AppError& e) {
            // The system's error code comes through unchanged as the error's number, so callers
            // can tell a missing key (2) from one without subkeys (259).
            EXPECT_EQ(e.Number(), c.number);
            EXPECT_TRUE(ContainsNoCase(e.Description(), FromUtf8(c.path)))
                << ToUtf8(e.Description());
        }
    }
}

}  // namespace
}  // namespace fw
