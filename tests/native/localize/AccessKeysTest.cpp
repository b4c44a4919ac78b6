// A caption's access key and the caption as it reads, for the markers a
// translator may write.
#include "localize/AccessKeys.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

TEST(AccessKeysTest, TheMarkedCharacterAndTheCaptionWithoutMarkers) {
    const struct {
        const char16_t* caption;
        std::optional<char16_t> key;
        const char16_t* shown;
    } cases[] = {
        {u"E&xit", u'x', u"Exit"},
        {u"&Help", u'h', u"Help"},
        {u"終了(&X)", u'x', u"終了(X)"},
        {u"&à :", u'\u00E0', u"à :"},               // folded: À and à are one key
        {u"Sa&Ve", u'v', u"SaVe"},
        {u"Save", std::nullopt, u"Save"},
        {u"Salt && Pepper", std::nullopt, u"Salt & Pepper"},  // a literal '&'
        {u"Salt && &Pepper", u'p', u"Salt & Pepper"},
        {u"Trailing&", std::nullopt, u"Trailing"},
        {u"", std::nullopt, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.caption));
        EXPECT_EQ(AccessKeyOf(c.caption), c.key);
        EXPECT_EQ(WithoutAccessKey(c.caption), c.shown);
    }
}

}  // namespace
}  // namespace fw
