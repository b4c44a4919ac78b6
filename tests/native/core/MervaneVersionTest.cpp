#include "core/MervaneVersion.h"

#include <gtest/gtest.h>

#include "fakes/FakeCodePage.h"
#include "fakes/FakeRegistry.h"

namespace fw {
namespace {

TEST(MervaneVersionTest, MajorIsTheLeadingDecimalDigitsOfTheFirstFourHexDigits) {
    const struct {
        uint32_t number;
        int16_t major;
    } cases[] = {
        {0x00040000, 4},    {0x00030001, 3}, {0x0004FFFF, 4},
        {0x00020005, 2},    {0x000A0000, 0},  // the group 000A is read as decimal: it stops at the
                                              // letter
        {0x00100000, 10},   {0x00000000, 0}, {0x0001A000, 1},
        {0x01230000, 123},  {0x1E050000, 1},  // the reading stops at E: no exponent
        {0x99990000, 9999},  // the largest possible: four decimal digits fit 16 bits
        {0x80000000, 8000},  // a negative number gives its two's-complement digits
        {0xFFFF0000, 0},    {0xFFFFFFFF, 0},
    };
    FakeRegistry reg;
    FakeCodePage codePage;
    RegistryAPI api(reg, codePage);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.number);
        EXPECT_EQ(MajorFromVersionNumber(static_cast<int32_t>(c.number)), c.major);
        reg.SetDword("Software\\Ostrel", "Version Number", c.number);
        EXPECT_EQ(GetServerVersion(api).Major, c.major);
    }
    EXPECT_EQ(reg.OpenKeyCount(), 0u);
}

TEST(MervaneVersionTest, MissingKeyOrValueGivesZero) {
    FakeRegistry reg;
    FakeCodePage codePage;
    RegistryAPI api(reg, codePage);
    EXPECT_EQ(GetServerVersion(api).Major, 0);  // no key
    reg.SetDword("Software\\Ostrel", "Other", 0x00040000);
    EXPECT_EQ(GetServerVersion(api).Major, 0);  // no value
}

}  // namespace
}  // namespace fw
