#pragma once
// Reads one fault rule of a fixture ({"on": "Kind.Member", ...}), checking
// the kind and member names against the model's own.
#include <string>

#include <nlohmann/json.hpp>

#include "Faults.h"

namespace standin {

Fault ReadFault(const nlohmann::json& rule, const std::string& where);

}  // namespace standin
