#pragma once
// Text and the wide strings of the W functions share one representation on
// Windows (16-bit units), so passing one as the other is a cast.
#include <windows.h>

#include <cstddef>

#include "platform/Text.h"

namespace fw {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline const wchar_t* Wide(const Text& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}
inline Text FromWide(const wchar_t* s, size_t length) {
    return Text(reinterpret_cast<const char16_t*>(s), length);
}
inline Text FromWide(const wchar_t* s) {
    return Text(reinterpret_cast<const char16_t*>(s));
}

}  // namespace fw
