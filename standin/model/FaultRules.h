#pragma once
// Reads one fault rule of a fixture ({"on": "Kind.Member", ...}), checking
// the kind and member names against the model's own.
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "Faults.h"

namespace standin {

Fault ReadFault(const nlohmann::json& rule, const std::string& where);

// "Kind.Member" as a fault rule's "on" names calls (either part "*"): its
// kind and member, checked against the model's names.
std::pair<std::string, std::string> ReadCallPattern(const std::string& on, const std::string& where);

}  // namespace standin
