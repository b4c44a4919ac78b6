/*
 * Checks the text helpers on UTF-16 strings: conversion to and from UTF-8, trimming, and
 * comparison without regard to case, which must agree with the folding of single units by
 * FoldCase.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace fw {

TEST(Text, Utf8RoundTripKeepsUnpairedSurrogates) {
    // The b keeps the high and the low surrogate apart, so neither has a partner; a strict
    // converter would replace both and lose them.
    const Text t = {u'a', 0xD800, u'b', 0xDC01};
    EXPECT_EQ(FromUtf8(ToUtf8(t)), t);
    EXPECT_EQ(FromUtf8("Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80"), u"Grüße 😀");
}

TEST(Text, TrimRemovesBlanksOnly) {
    // A tab is not a blank here: trimming from the right stops at it.
    EXPECT_EQ(TrimBlanks(u"  a b \t "), u"a b \t");
    EXPECT_EQ(TrimBlanks(u"   "), u"");
}

TEST(Text, CaseInsensitiveComparison) {
    EXPECT_TRUE(EqualsNoCase(u"QLDsDomino.QlZellDomino.1", u"qldsdomino.qlzelldomino.1"));
    EXPECT_TRUE(ContainsNoCase(u"Line with (ERROR) inside", u"(error)"));
    EXPECT_FALSE(ContainsNoCase(u"an error without brackets", u"(error)"));
    EXPECT_TRUE(EqualsNoCase(u"ÄÖÜ", u"äöü"));
}

// Letters beyond Latin-1 fold too; characters without a one-to-one lowercase
// form, and units that are not letters, stay as they are.
TEST(Text, FoldingCoversTheLettersOfThePlane) {
    struct Case {
        char16_t in, out;
    };
    // 0xD7 sits among the Latin-1 capitals, yet adding 32 would turn the multiplication sign into
    // the division sign. 0x178 folds downwards, to 0xFF.
    const Case cases[] = {
        {u'A', u'a'},     {u'z', u'z'},     {u'@', u'@'},     {u'[', u'['},     {0xD7, 0xD7},
        {0x100, 0x101},   {0x101, 0x101},   {0x178, 0xFF},    {0x3A3, 0x3C3},   {0x391, 0x3B1},
        {0x410, 0x430},   {0x401, 0x451},   {0x531, 0x561},   {0x1E9E, 0xDF},   {0xFF21, 0xFF41},
        {0x130, 0x130},   {0xD800, 0xD800}, {0x4E00, 0x4E00}, {0x2160, 0x2170}, {0xFFFF, 0xFFFF},
    };
    for (const Case& c : cases) EXPECT_EQ(FoldCase(c.in), c.out) << std::hex << int(c.in);
    EXPECT_TRUE(EqualsNoCase(u"ΣΩЖ Ǆ", u"σωж ǆ"));
}

}  // namespace fw
