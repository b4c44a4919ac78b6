#include "win32/Win32MessageBoxes.h"

#include <windows.h>

#include "win32/WideText.h"

namespace fw {

MsgResult Win32MessageBoxes::Show(TextView text, TextView caption, MsgButtons buttons) {
    // The views need not end in a NUL: copy them into terminated strings.
    const Text message(text);
    const Text title(caption);
    const HWND owner = GetActiveWindow();
    UINT style = MB_OK;
    if (buttons == MsgButtons::OkCancel) style = MB_OKCANCEL;
    if (buttons == MsgButtons::YesNo) style = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1;
    if (owner == nullptr) style |= MB_TASKMODAL;
    const int answer = MessageBoxW(owner, Wide(message), Wide(title), style);
    if (buttons == MsgButtons::Ok) return MsgResult::Ok;
    // A box that could not be shown counts as cancelled: nothing is done on it.
    if (buttons == MsgButtons::YesNo) return answer == IDYES ? MsgResult::Yes : MsgResult::No;
    return answer == IDOK ? MsgResult::Ok : MsgResult::Cancel;
}

}  // namespace fw
