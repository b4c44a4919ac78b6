#pragma once
// ICodePage over the system's ANSI code page (CP_ACP). Characters it lacks
// become its default character; no best-fit look-alikes.
#include <windows.h>

#include "platform/CodePage.h"

namespace fw {

class Win32CodePage : public ICodePage {
public:
    Win32CodePage();
    std::string ToAnsi(TextView text) override;
    Text FromAnsi(std::string_view bytes) override;
    // Like the platform's Asc: a single byte gives 0..255, a multibyte
    // character its bytes read as one number (lead * 256 + trail).
    int AnsiCode(char16_t c) override;

private:
    DWORD toAnsiFlags_;
};

}  // namespace fw
