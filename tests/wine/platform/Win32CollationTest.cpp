#include "win32/Win32Collation.h"

#include <gtest/gtest.h>

#include <vector>

#include "fakes/FakeCollation.h"

namespace fw {
namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

// The ordinal fake and the locale's order agree on plain words of letters
// in either case, which is what the native tests sort; beyond them the
// adapter follows the locale.
TEST(Win32Collation, AgreesWithTheOrdinalFakeOnPlainWordsAndFollowsTheLocaleBeyond) {
    const Win32Collation real;
    const OrdinalCollation fake;
    const std::vector<Text> words = {u"adams", u"Adams", u"ADAMSON", u"b", u"bsmith", u"Bsmith", u"carla",
                                     u"dave",  u"jsmith", u"Smith", u"smith", u"smithy", u"zola", u""};
    for (const Text& a : words)
        for (const Text& b : words)
            EXPECT_EQ(Sign(real.Compare(a, b)), Sign(fake.Compare(a, b))) << ToUtf8(a) << " / " << ToUtf8(b);
    // An accented letter sorts with its base letter, not after every ASCII letter.
    EXPECT_LT(real.Compare(u"\u00e9mile", u"zola"), 0);
    EXPECT_GT(fake.Compare(u"\u00e9mile", u"zola"), 0);
    // Views that do not end in a NUL are compared by their length.
    const Text both = u"smithjones";
    EXPECT_EQ(real.Compare(TextView(both).substr(0, 5), u"SMITH"), 0);
}

}  // namespace
}  // namespace fw
