/*
 * Gives VARTYPE numbers their names and finds the number that fits a model argument. Name peels
 * off the flag bits and then looks up the base type; Of goes by what the argument holds.
 */
#include "VarTypes.h"

#include <cstdio>
#include <variant>

namespace standin::vt {
namespace {

struct Named {
    uint16_t type;
    const char* name;
};

constexpr Named kNames[] = {
    {0, "VT_EMPTY"},  {1, "VT_NULL"},     {2, "VT_I2"},      {3, "VT_I4"},     {4, "VT_R4"},
    {5, "VT_R8"},     {6, "VT_CY"},       {7, "VT_DATE"},    {8, "VT_BSTR"},   {9, "VT_DISPATCH"},
    {10, "VT_ERROR"}, {11, "VT_BOOL"},    {12, "VT_VARIANT"}, {13, "VT_UNKNOWN"},
    {14, "VT_DECIMAL"}, {16, "VT_I1"},    {17, "VT_UI1"},    {18, "VT_UI2"},   {19, "VT_UI4"},
    {20, "VT_I8"},    {21, "VT_UI8"},     {22, "VT_INT"},    {23, "VT_UINT"},
};

// The order here is the order of the prefixes in a name.
constexpr Named kFlags[] = {{0x4000, "VT_BYREF|"}, {0x2000, "VT_ARRAY|"}, {0x1000, "VT_VECTOR|"}};

}  // namespace

std::string Name(uint16_t type) {
    std::string name;
    for (const auto& f : kFlags) {
        if (type & f.type) {
            name += f.name;
            // Each flag is cleared once named, so only the base type is left to look up: 0x6011
            // gives VT_BYREF|, then VT_ARRAY|, then 0x11 = 17, VT_UI1.
            type = static_cast<uint16_t>(type & ~f.type);
        }
    }
    for (const auto& n : kNames)
        if (n.type == type) return name + n.name;
    // Six characters and the terminator fit. An unlisted 15 gives "0x000F".
    char number[8];
    std::snprintf(number, sizeof number, "0x%04X", static_cast<unsigned>(type));
    return name + number;
}

uint16_t Of(const fw::Arg& arg) {
    struct ByValue {
        uint16_t operator()(const fw::EmptyValue&) const { return kEmpty; }
        uint16_t operator()(const fw::NullValue&) const { return kNull; }
        uint16_t operator()(bool) const { return kBool; }
        uint16_t operator()(int16_t) const { return kI2; }
        uint16_t operator()(int32_t) const { return kI4; }
        uint16_t operator()(double) const { return kR8; }
        uint16_t operator()(const fw::Text&) const { return kBstr; }
        uint16_t operator()(const fw::Bytes&) const { return kArray | kUi1; }
        uint16_t operator()(const fw::ObjectRef&) const { return kDispatch; }
    };
    // Tested first: the value held does not matter for a by-reference argument.
    if (arg.byRef) return kByRef | kVariant;
    return std::visit(ByValue{}, arg.value.Raw());
}

}  // namespace standin::vt
