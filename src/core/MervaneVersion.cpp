#include "core/MervaneVersion.h"

namespace fw {

int16_t MajorFromVersionNumber(int32_t versionNumber) {
    // Eight upper-case hex digits (two's complement for a negative number);
    // the major version is the leading decimal digits of the first four. Four
    // decimal digits are at most 9999, so the result always fits 16 bits.
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto bits = static_cast<uint32_t>(versionNumber);
    int16_t major = 0;
    for (int shift = 28; shift >= 16; shift -= 4) {
        const char digit = kHex[(bits >> shift) & 0xF];
        if (digit < '0' || digit > '9') break;
        major = static_cast<int16_t>(major * 10 + (digit - '0'));
    }
    return major;
}

VersionRecord GetServerVersion(RegistryAPI& registry) {
    const Variant number = registry.RegReadValue(kHKeyLocalMachine, kServerVersionKey,
                                                 kServerVersionValue, kRegSelectDword, Variant());
    const auto* value = std::get_if<int32_t>(&number.Raw());
    return VersionRecord{MajorFromVersionNumber(value ? *value : 0)};
}

}  // namespace fw
