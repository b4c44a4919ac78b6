/*
 * Converts between UTF-8 bytes and UTF-16 units, and compares text without regard to case. Both
 * comparisons and the folding of whole texts go through the one-unit FoldCase, so they agree on
 * which units are equal. That function looks units beyond ASCII up in a constant table of runs,
 * the only data shared here.
 */
#include "platform/Text.h"

#include <algorithm>
#include <iterator>

namespace fw {

// A byte that starts no complete sequence becomes U+FFFD and is skipped alone, so decoding picks
// up again at the next byte.
Text FromUtf8(std::string_view s) {
    Text out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        // Checks the bounds as well as the 10xxxxxx pattern; at() does neither, so it may be used
        // only after cont() has held for the same k.
        auto cont = [&](size_t k) {
            return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        };
        auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0 && cont(1)) {
            cp = ((b0 & 0x1Fu) << 6) | at(1);
            len = 2;
        } else if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
            cp = ((b0 & 0x0Fu) << 12) | (at(1) << 6) | at(2);
            len = 3;
        } else if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
            cp = ((b0 & 0x07u) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
            len = 4;
        }
        // Beyond U+FFFF a pair is needed: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D
        // give D83D and lower ten bits 0x200 give DE00.
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp > 0xFFFF ? 0xFFFD : cp));
        }
        i += len;
    }
    return out;
}

std::string ToUtf8(TextView t) {
    std::string out;
    out.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        uint32_t cp = t[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 &&
            t[i + 1] <= 0xDFFF) {
            // The reverse of the split in FromUtf8: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // U+1F600. The extra ++i steps over the second half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (t[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// Only U+0020 is trimmed; tabs and line breaks stay. Text of spaces alone gives an empty result.
Text TrimBlanks(TextView t) {
    size_t b = 0, e = t.size();
    while (b < e && t[b] == u' ') ++b;
    while (e > b && t[e - 1] == u' ') --e;
    return Text(t.substr(b, e - b));
}

namespace {

// Every stride-th unit from first up to last folds by adding delta. The stride must not be 0,
// since FoldCase divides by it.
struct FoldRun {
    char16_t first, last;
    uint16_t stride;
    int32_t delta;
};

constexpr FoldRun kFoldRuns[] = {
#include "platform/CaseFoldTable.inc"
};

}  // namespace

char16_t FoldCase(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    // The runs are sorted and do not overlap: the last run starting at or
    // before c is the only one that can hold it.
    const auto* it = std::upper_bound(std::begin(kFoldRuns), std::end(kFoldRuns), c,
                                      [](char16_t v, const FoldRun& r) { return v < r.first; });
    if (it == std::begin(kFoldRuns)) return c;
    const FoldRun& r = *(it - 1);
    // With stride 2, a unit at an odd distance from first lies between the folding ones and is
    // returned unchanged.
    if (c > r.last || (c - r.first) % r.stride != 0) return c;
    return static_cast<char16_t>(c + r.delta);
}

Text FoldCase(TextView t) {
    Text out(t);
    for (auto& c : out) c = FoldCase(c);
    return out;
}

// The sizes are compared first because std::equal reads as many units of b as a has.
bool EqualsNoCase(TextView a, TextView b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

// An empty n is found in any text, an empty one included.
bool ContainsNoCase(TextView h, TextView n) {
    if (n.empty()) return true;
    auto it = std::search(h.begin(), h.end(), n.begin(), n.end(),
                          [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
    return it != h.end();
}

// The digits and the minus sign are ASCII, so each char widens to the same UTF-16 unit.
Text ToDecimal(int64_t v) {
    const std::string s = std::to_string(v);
    return Text(s.begin(), s.end());
}

}  // namespace fw
