#pragma once
// The fixture's "registry" block as the values and keys a setup tool writes:
// whatever the block names is written, and "Software\Ostrel" is removed first
// so that everything else is absent.
#include <nlohmann/json.hpp>

#include "StandIn.h"

namespace standin {

RegistrySetup ReadRegistryBlock(const nlohmann::json* block);  // null: no block

}  // namespace standin
