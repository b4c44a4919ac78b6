#pragma once
// Windows-1252 as Windows maps it: 0x00-0x7F and 0xA0-0xFF are the Unicode
// characters of the same number, 0x80-0x9F follow the table below (its five
// unassigned bytes map to the C1 controls of the same number), and a
// character outside the code page becomes '?' (no best-fit mapping).
#include <array>

#include "platform/CodePage.h"

namespace fw {

class FakeCodePage : public ICodePage {
public:
    static constexpr char kDefaultChar = '?';
    static constexpr std::array<char16_t, 32> k80To9F = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
    };

    static char16_t CharOf(unsigned char b) {
        return b >= 0x80 && b <= 0x9F ? k80To9F[b - 0x80] : static_cast<char16_t>(b);
    }
    static unsigned char ByteOf(char16_t c) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
        for (unsigned i = 0; i < k80To9F.size(); ++i)
            if (k80To9F[i] == c) return static_cast<unsigned char>(0x80 + i);
        return static_cast<unsigned char>(kDefaultChar);
    }

    std::string ToAnsi(TextView text) override {
        std::string out;
        out.reserve(text.size());
        for (char16_t c : text) out.push_back(static_cast<char>(ByteOf(c)));
        return out;
    }
    Text FromAnsi(std::string_view bytes) override {
        Text out;
        out.reserve(bytes.size());
        for (char b : bytes) out.push_back(CharOf(static_cast<unsigned char>(b)));
        return out;
    }
    int AnsiCode(char16_t c) override { return ByteOf(c); }
};

}  // namespace fw
