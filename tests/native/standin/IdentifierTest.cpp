// Made identifiers survive the tool's text form: bytes read as 16-bit
// characters with bytes 0 and 2 shifted by 45, and back through the ANSI code
// page (identity below 128) into 2n + 1 bytes.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "model/Identifiers.h"
#include "platform/Text.h"

namespace standin {
namespace {

std::optional<fw::Text> ToText(fw::Bytes b) {
    const size_t m = b.size() / 2;
    if (m < 10) return fw::Text();
    if (b[0] + 45 > 255 || b[2] + 45 > 255) return std::nullopt;
    b[0] = static_cast<uint8_t>(b[0] + 45);
    b[2] = static_cast<uint8_t>(b[2] + 45);
    fw::Text t;
    for (size_t k = 0; k < m; ++k)
        t.push_back(static_cast<char16_t>(b[2 * k] + 256 * b[2 * k + 1]));
    return t;
}

// Only characters below 128 map to themselves in every Western code page;
// anything else counts as lost here.
std::optional<fw::Bytes> FromText(const fw::Text& t) {
    fw::Bytes b(2 * t.size() + 1, 0);
    for (size_t k = 0; k < t.size(); ++k) {
        if (t[k] >= 128) return std::nullopt;
        b[2 * k] = static_cast<uint8_t>(t[k]);
    }
    if (b[0] < 45 || b[2] < 45) return std::nullopt;
    b[0] = static_cast<uint8_t>(b[0] - 45);
    b[2] = static_cast<uint8_t>(b[2] - 45);
    return b;
}

TEST(Identifiers, MadeOnesSurviveTheTextFormAndBack) {
    std::set<fw::Text> folded;
    for (char digit : {'1', '2', '3', '4', '5'}) {
        for (int i = 0; i < 400; ++i) {
            const fw::Bytes id =
                MakeIdentifier(digit, "ref" + std::to_string(i), static_cast<uint32_t>(i % 3));
            ASSERT_TRUE(HasPortableShape(id));
            const auto text = ToText(id);
            ASSERT_TRUE(text && !text->empty());
            EXPECT_EQ(FromText(*text), id);
            // The tool's duplicate test ignores letter case: no two texts may fold together.
            EXPECT_TRUE(folded.insert(fw::FoldCase(*text)).second);
        }
    }
}

TEST(Identifiers, DeterministicPerKindRefAndSalt) {
    EXPECT_EQ(MakeIdentifier('1', "jsmith", 0), MakeIdentifier('1', "jsmith", 0));
    EXPECT_NE(MakeIdentifier('1', "jsmith", 0), MakeIdentifier('1', "jsmith", 1));
    EXPECT_NE(MakeIdentifier('1', "jsmith", 0), MakeIdentifier('2', "jsmith", 0));
    EXPECT_EQ(MakeIdentifier('1', "jsmith", 0).size(), 33u);
}

TEST(Identifiers, ShapeRule) {
    fw::Bytes good(21, 0);
    for (size_t i = 0; i < 20; i += 2) good[i] = 'A';
    EXPECT_TRUE(HasPortableShape(good));
    struct Case {
        const char* why;
        size_t index;
        uint8_t value;
    } breaks[] = {{"odd byte set", 3, 1},
                  {"last byte set", 20, 'A'},
                  {"control character", 4, 7},
                  {"above 127", 6, 200},
                  {"byte 0 shifts past 126", 0, 'R'},
                  {"byte 2 shifts past 126", 2, 'z'}};
    for (const auto& b : breaks) {
        fw::Bytes id = good;
        id[b.index] = b.value;
        EXPECT_FALSE(HasPortableShape(id)) << b.why;
    }
    EXPECT_FALSE(HasPortableShape(fw::Bytes(good.begin(), good.end() - 1)));  // even length
    EXPECT_FALSE(HasPortableShape(fw::Bytes(19, 0)));
}

}  // namespace
}  // namespace standin
