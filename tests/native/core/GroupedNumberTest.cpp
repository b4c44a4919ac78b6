/*
 * Checks that GroupedNumber counts groups of three from the right and joins them with the caller's
 * separator: 999 stays whole, 1000 becomes 1,000, and a minus sign takes no digit's place.
 */
#include "core/GroupedNumber.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

TEST(GroupedNumber, GroupsOfThreeWithTheLanguagesSeparator) {
    struct Case {
        int64_t value;
        const char16_t* separator;
        const char16_t* text;
    };
    for (const Case& c : {Case{0, u",", u"0"}, Case{999, u",", u"999"}, Case{1000, u",", u"1,000"},
                          Case{2644, u".", u"2.644"}, Case{100000, u"\u00a0", u"100\u00a0000"},
                          Case{1234567, u",", u"1,234,567"}, Case{-4321, u",", u"-4,321"}})
        EXPECT_EQ(GroupedNumber(c.value, c.separator), c.text) << c.value;
}

}  // namespace
}  // namespace fw
