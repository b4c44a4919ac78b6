#pragma once
// Object identifiers the model makes when a fixture gives none. They have the
// shape of the real server's identifiers, which is what survives the tool's
// byte-to-text form and back unchanged: an odd length of at least 21 bytes,
// every odd-index byte 0 (the last byte too), every even-index byte printable
// ASCII, and bytes 0 and 2 low enough that adding 45 stays below 128.
#include <cstdint>
#include <string_view>

#include "platform/Variant.h"

namespace standin {

// kindDigit tells the kinds apart ('1' subscriber, '2' call handler, ...);
// salt picks another identifier for the same object after a collision.
// Deterministic: the same inputs give the same bytes on every platform.
fw::Bytes MakeIdentifier(char kindDigit, std::string_view ref, uint32_t salt);

// The shape rule above.
bool HasPortableShape(const fw::Bytes& id);

}  // namespace standin
