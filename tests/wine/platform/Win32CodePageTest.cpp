/*
 * Checks conversion between UTF-16 text and Windows ANSI bytes, and that the fake converter agrees
 * with the real one. Fixed examples come first; the last test compares the two over every 16-bit
 * unit and every byte. The expected bytes belong to code page 1252, so the fixture skips its tests
 * under another.
 */
#include "win32/Win32CodePage.h"

#include <gtest/gtest.h>

#include "fakes/FakeCodePage.h"

namespace fw {
namespace {

class Win32CodePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (GetACP() != 1252) GTEST_SKIP() << "ANSI code page is " << GetACP() << ", not 1252";
    }
    Win32CodePage codePage;
};

TEST_F(Win32CodePageTest, ConvertsBothWays) {
    EXPECT_EQ(codePage.ToAnsi(u"Plain ASCII"), "Plain ASCII");
    // U+0100 must give '?', not the plain A that Windows' best-fit mapping would choose.
    EXPECT_EQ(codePage.ToAnsi(u"M\u00fcller \u20ac \u0178 \u4e00 \u0100"),
              "M\xFCller \x80 \x9F ? ?");
    EXPECT_EQ(codePage.FromAnsi("M\xFCller \x80 \x9F"), u"M\u00fcller \u20ac \u0178");
    EXPECT_EQ(codePage.ToAnsi(u""), "");
    EXPECT_EQ(codePage.FromAnsi(""), u"");
}

TEST_F(Win32CodePageTest, AnsiCodeIsTheByteOfTheCharacter) {
    struct Case {
        char16_t c;
        int code;
    };
    // Codes are not sign-extended: U+00E9 gives 233, not -23.
    const Case cases[] = {
        {u'A', 65},     {u'-', 45},     {0x00E9, 0xE9}, {0x00FF, 0xFF}, {0x20AC, 0x80},
        {0x2122, 0x99}, {0x0081, 0x81}, {0x4E00, '?'},  {0xD800, '?'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codePage.AnsiCode(c.c), c.code) << std::hex << int(c.c);
    }
}

// The native tests stand on the fake; it must map as the platform does.
TEST_F(Win32CodePageTest, FakeCodePageMatchesThePlatform) {
    FakeCodePage fake;
    int mismatches = 0;
    // A char16_t counter would wrap from 0xFFFF to 0 and never end the loop.
    for (unsigned u = 0; u <= 0xFFFF; ++u) {
        const auto c = static_cast<char16_t>(u);
        // Every mismatch is counted, but only the first ten are printed.
        if (codePage.AnsiCode(c) != fake.AnsiCode(c) && ++mismatches <= 10)
            ADD_FAILURE() << std::hex << "U+" << u << ": platform " << codePage.AnsiCode(c)
                          << ", fake " << fake.AnsiCode(c);
    }
    EXPECT_EQ(mismatches, 0);
    for (unsigned b = 0; b <= 0xFF; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(codePage.FromAnsi(byte), fake.FromAnsi(byte)) << std::hex << b;
    }
}

}  // namespace
}  // namespace fw
