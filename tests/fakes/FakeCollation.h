#pragma once
// Texts in code-unit order after the program's case folding: what the
// user's locale order gives for plain ASCII words, without the locale.
#include "platform/Collation.h"

namespace fw {

class OrdinalCollation : public ICollation {
public:
    int Compare(TextView a, TextView b) const override {
        const size_t n = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < n; ++i) {
            const char16_t x = FoldCase(a[i]), y = FoldCase(b[i]);
            if (x != y) return x < y ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    // The folded code units, high byte first: byte order is Compare's order.
    void AppendSortKey(TextView text, std::vector<uint8_t>& key) const override {
        for (char16_t c : text) {
            const char16_t f = FoldCase(c);
            key.push_back(static_cast<uint8_t>(f >> 8));
            key.push_back(static_cast<uint8_t>(f & 0xFF));
        }
    }
};

}  // namespace fw
