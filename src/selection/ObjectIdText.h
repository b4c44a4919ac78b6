#pragma once
// The text form in which a directory object identifier (the byte array of
// tag 0x0FFF2011) travels through the grid's hidden ObjectID column: the
// bytes read as 16-bit characters, bytes 0 and 2 shifted by 45. Not an exact
// inverse pair: the way back reads every character as one ANSI byte followed
// by a 0 byte and adds a final 0 byte.
#include <cstddef>

#include "platform/CodePage.h"
#include "platform/LogSink.h"
#include "platform/Text.h"
#include "platform/Variant.h"

namespace fw {

inline constexpr int kObjectIdShift = 45;
inline constexpr size_t kMinObjectIdChars = 10;  // 20 bytes
inline constexpr char16_t kObjectIdErrorLine[] =
    u"(error) in the varConvertStringToObjectID routine.  Contact support.";

// Identifier bytes to text. Empty text for an empty value or fewer than 20
// bytes; raises AppError when byte 0 or 2 exceeds 210 (overflow) or when the
// value is not a byte array (type mismatch).
Text ObjectIdToText(const Variant& id);

// Text back to identifier bytes: 2n + 1 bytes for n characters, or the empty
// text for fewer than 10 characters. Never raises: each failed step writes
// one "(error)" line to the sink (the run log, which must be open), and the conversion
// goes on.
Variant ObjectIdFromText(TextView text, ICodePage& codePage, ILogSink& log);

}  // namespace fw
