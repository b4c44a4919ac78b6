#pragma once
// The character set and face a language's controls get. East Asian languages
// need a face that holds their script; every other language keeps the
// program's UI face (an empty face) with the default character set.
#include <cstdint>

#include "platform/Text.h"

namespace fw {

inline constexpr uint8_t kDefaultCharset = 1;

struct LanguageFont {
    uint8_t charset = kDefaultCharset;
    TextView face;  // empty: keep the UI face
    bool operator==(const LanguageFont&) const = default;
};

// Identifiers are compared whole: Chinese (Hong Kong) is not Chinese (Taiwan).
LanguageFont FontForLanguage(int32_t languageId);

}  // namespace fw
