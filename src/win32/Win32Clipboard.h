#pragma once
// The clipboard's text (CF_UNICODETEXT).
#include <windows.h>

#include "platform/Text.h"

namespace fw {

// Replaces what the clipboard holds with `text`; false when the clipboard
// could not be opened or the memory not had.
bool PutTextOnClipboard(HWND owner, const Text& text);

}  // namespace fw
