#pragma once
// Reads a fuzz input as a stream of small decisions, so one byte string
// drives both the contents and the shape of a case. Past the end every
// read gives zero, which keeps short inputs meaningful.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace fw::fuzz {

// A broken property is a finding like a crash: stop with a message libFuzzer
// and the regression tests both show.
#define FUZZ_CHECK(cond)                                                              \
    do {                                                                              \
        if (!(cond)) {                                                                \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                             \
        }                                                                             \
    } while (0)

class FuzzInput {
  public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Empty() const { return at_ >= size_; }
    size_t Remaining() const { return at_ < size_ ? size_ - at_ : 0; }

    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t Unit() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }

    // Up to `max` bytes, the length taken from the input first.
    std::string Bytes(size_t max) {
        const size_t n = std::min<size_t>(Unit() % (max + 1), Remaining());
        std::string out(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return out;
    }
    // Up to `max` UTF-16 units, any values (lone surrogates, NULs).
    Text Units(size_t max) {
        const size_t n = std::min<size_t>(Unit() % (max + 1), Remaining() / 2);
        Text out;
        out.reserve(n);
        for (size_t i = 0; i < n; ++i) out.push_back(static_cast<char16_t>(Unit()));
        return out;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace fw::fuzz
