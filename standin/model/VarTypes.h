#pragma once
// VARIANT type numbers (VARTYPE) without <windows.h>: the journal names the
// type each argument arrived as. The values are the platform's own; the COM
// server checks them against its headers.
#include <cstdint>
#include <string>

#include "platform/LateObject.h"

namespace standin::vt {

inline constexpr uint16_t kEmpty = 0;
inline constexpr uint16_t kNull = 1;
inline constexpr uint16_t kI2 = 2;
inline constexpr uint16_t kI4 = 3;
inline constexpr uint16_t kR8 = 5;
inline constexpr uint16_t kBstr = 8;
inline constexpr uint16_t kDispatch = 9;
inline constexpr uint16_t kBool = 11;
inline constexpr uint16_t kVariant = 12;
inline constexpr uint16_t kUi1 = 17;
inline constexpr uint16_t kArray = 0x2000;
inline constexpr uint16_t kByRef = 0x4000;

// "VT_I2", "VT_ARRAY|VT_UI1", "VT_BYREF|VT_VARIANT"; a type without a name
// as its number, "VT_BYREF|0x0049".
std::string Name(uint16_t type);

// The type an argument of the model's own callers travels as: the value's
// (a 16-bit integer VT_I2, bytes VT_ARRAY|VT_UI1, an object or none
// VT_DISPATCH, ...), or VT_BYREF|VT_VARIANT by reference, as the tool's COM
// client passes it.
uint16_t Of(const fw::Arg& arg);

}  // namespace standin::vt
