#pragma once
// The system's 8-bit (ANSI) code page: Windows-1252 on a Western system.
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace fw {

class ICodePage {
public:
    virtual ~ICodePage() = default;
    // Characters the code page lacks become its default character.
    virtual std::string ToAnsi(TextView text) = 0;
    virtual Text FromAnsi(std::string_view bytes) = 0;
    // The character's code in the code page, as a multibyte code for a
    // double-byte lead/trail pair (so it can exceed 255).
    virtual int AnsiCode(char16_t c) = 0;
};

}  // namespace fw
