#pragma once
// Reads a fixture (the JSON document described in docs/standin.md) into a
// core: directory, faults, next states and registry block. A fixture that
// does not fit raises fw::AppError(kErrBadFixture) whose description names the
// place ("subscribers[3] (jsmith): cos: no class of service with ref 'gold'").
#include <nlohmann/json.hpp>

#include "Core.h"

namespace standin {

void LoadFixture(const nlohmann::json& root, Core& core);

}  // namespace standin
