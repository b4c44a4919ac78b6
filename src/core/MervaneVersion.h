#pragma once
// MervaneVersion: the installed server's major version, from the registry.
#include <cstdint>

#include "core/RegistryAPI.h"

namespace fw {

struct VersionRecord {
    int16_t Major;
};

// Where the server keeps its version number (the trailing backslash is the
// server's own spelling of the key).
inline constexpr char kServerVersionKey[] = "Software\\Ostrel\\";
inline constexpr char kServerVersionValue[] = "Version Number";

// The major version from "Version Number": its first four hexadecimal digits
// read as a decimal number, up to the first letter (0x000A0000 gives 0,
// 0x00100000 gives 10). 0 when the value is missing.
int16_t MajorFromVersionNumber(int32_t versionNumber);

// Reports nothing: a missing key or value gives Major 0.
VersionRecord GetServerVersion(RegistryAPI& registry);

}  // namespace fw
