#include "platform/Text.h"

#include <gtest/gtest.h>

namespace fw {

TEST(Text, Utf8RoundTripKeepsUnpairedSurrogates) {
    const Text t = {u'a', 0xD800, u'b', 0xDC01};
    EXPECT_EQ(FromUtf8(ToUtf8(t)), t);
    EXPECT_EQ(FromUtf8("Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80"), u"Grüße 😀");
}

TEST(Text, TrimRemovesBlanksOnly) {
    EXPECT_EQ(TrimBlanks(u"  a b \t "), u"a b \t");
    EXPECT_EQ(TrimBlanks(u"   "), u"");
}

TEST(Text, CaseInsensitiveComparison) {
    EXPECT_TRUE(EqualsNoCase(u"QLDsDomino.QlZellDomino.1", u"qldsdomino.qlzelldomino.1"));
    EXPECT_TRUE(ContainsNoCase(u"Line with (ERROR) inside", u"(error)"));
    EXPECT_FALSE(ContainsNoCase(u"an error without brackets", u"(error)"));
    EXPECT_TRUE(EqualsNoCase(u"ÄÖÜ", u"äöü"));
}

}  // namespace fw
