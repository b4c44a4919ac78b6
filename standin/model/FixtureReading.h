#pragma once
// Small readers shared by the parts of the fixture loader: each failure
// raises fw::AppError(kErrBadFixture, "Bad fixture: <where>: <what>").
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace standin::fixture {

[[noreturn]] void Bad(const std::string& where, const std::string& what);
std::string Item(std::string_view section, size_t index);  // "subscribers[3]"
const std::string& StringField(const nlohmann::json& v, const std::string& where,
                               std::string_view field);
const nlohmann::json& Array(const nlohmann::json& v, const std::string& where);
void RequireObject(const nlohmann::json& v, const std::string& where);

}  // namespace standin::fixture
