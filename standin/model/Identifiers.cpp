#include "Identifiers.h"

namespace standin {
namespace {

constexpr size_t kChars = 16;  // 33 bytes, as long as the server's own
// Digits and capitals only: the tool compares identifier texts without
// regard to case, so letters of both cases would make twins.
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKLMNPQRSTUVWXYZ";

uint64_t Fnv1a(std::string_view s, uint64_t h) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001B3ULL;
    }
    return h;
}

uint64_t Mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

fw::Bytes MakeIdentifier(char kindDigit, std::string_view ref, uint32_t salt) {
    uint64_t h = Fnv1a(ref, 0xCBF29CE484222325ULL ^ static_cast<uint64_t>(kindDigit));
    h = Mix(h ^ (static_cast<uint64_t>(salt) << 32));
    uint64_t h2 = Mix(h);
    fw::Bytes id(2 * kChars + 1, 0);
    id[0] = static_cast<uint8_t>(kindDigit);  // '1'..'9' + 45 stays below 128
    id[2] = '0';
    for (size_t k = 2; k < kChars; ++k) {
        uint64_t& src = k < 9 ? h : h2;
        id[2 * k] = static_cast<uint8_t>(kAlphabet[src % kAlphabet.size()]);
        src /= kAlphabet.size();
    }
    return id;
}

bool HasPortableShape(const fw::Bytes& id) {
    if (id.size() < 21 || id.size() % 2 == 0) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        if (i % 2 == 1 || i + 1 == id.size()) {
            if (id[i] != 0) return false;
        } else if (id[i] < 0x20 || id[i] > 0x7E) {
            return false;
        }
    }
    return id[0] + 45 < 127 && id[2] + 45 < 127;
}

}  // namespace standin
