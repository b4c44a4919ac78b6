#pragma once
// Makes a realistic fixture of any size, the same text for the same options
// on every platform: subscribers with 4- and 5-digit extensions (some empty or
// absent), a few duplicate aliases, other home servers, kinds and switches,
// classes of service, distribution lists with nested lists, call handlers
// with and without owners and range flags, MWI devices with the lamp string
// "x", an extension or none, and a version-4 registry with two integrations.
#include <cstdint>
#include <string>

namespace standin {

struct GeneratorOptions {
    uint32_t subscribers = 100;
    uint64_t seed = 1;
    // 0: as many as suit the subscriber count.
    uint32_t classes = 0;
    uint32_t lists = 0;
};

std::string GenerateFixture(const GeneratorOptions& options);

}  // namespace standin
