/*
 * Checks one JSON value at a time for the fixture loader and raises at the first mismatch, so code
 * after a check can rely on the type.
 */
#include "FixtureReading.h"

#include "StandIn.h"

namespace standin::fixture {

void Bad(const std::string& where, const std::string& what) {
    throw fw::AppError(kErrBadFixture, fw::FromUtf8("Bad fixture: " + where + ": " + what));
}

std::string Item(std::string_view section, size_t index) {
    return std::string(section) + "[" + std::to_string(index) + "]";
}

const std::string& StringField(const nlohmann::json& v, const std::string& where,
                               std::string_view field) {
    if (!v.is_string()) Bad(where, std::string(field) + ": a text expected");
    // Refers into v itself, so v must outlive the result and stay unchanged while it is used.
    return v.get_ref<const std::string&>();
}

const nlohmann::json& Array(const nlohmann::json& v, const std::string& where) {
    if (!v.is_array()) Bad(where, "an array expected");
    return v;
}

void RequireObject(const nlohmann::json& v, const std::string& where) {
    if (!v.is_object()) Bad(where, "an object expected");
}

}  // namespace standin::fixture
