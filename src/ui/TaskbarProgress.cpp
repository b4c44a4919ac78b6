/*
 * Mirrors progress on the taskbar button through a shell object that OnMessage creates and Show
 * and Clear use, with state_ remembering what the button was last told.
 */
#include "ui/TaskbarProgress.h"

namespace fw::ui {

namespace {

UINT ButtonCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarButtonCreated");
    return message;
}

}  // namespace

void TaskbarProgress::Attach(HWND window) {
    window_ = window;
    if (const UINT message = ButtonCreatedMessage())
        ChangeWindowMessageFilterEx(window, message, MSGFLT_ALLOW, nullptr);
}

bool TaskbarProgress::OnMessage(UINT message) {
    // RegisterWindowMessageW returns 0 when it fails, and without the zero test WM_NULL would then
    // match.
    if (!window_ || message == 0 || message != ButtonCreatedMessage()) return false;
    list_ = ComPtr<ITaskbarList3>();
    // A new button shows no progress, so the next Show must send its state again.
    state_ = TBPF_NOPROGRESS;
    ComPtr<ITaskbarList3> list;
    if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                   reinterpret_cast<void**>(list.Receive()))) &&
        SUCCEEDED(list->HrInit()))
        list_ = list;
    return true;
}

void TaskbarProgress::Show(int64_t done, int64_t total, bool failed) {
    ITaskbarList3* list = list_.Get();
    if (!list) return;
    // An unknown total wins over a failure: total 0 with failed rows is still indeterminate, and
    // red comes only with a total above 0.
    const TBPFLAG state = total <= 0 ? TBPF_INDETERMINATE : failed ? TBPF_ERROR : TBPF_NORMAL;
    if (state != state_) {
        list->SetProgressState(window_, state);
        state_ = state;
    }
    if (total > 0)
        list->SetProgressValue(window_, static_cast<ULONGLONG>(done < 0 ? 0 : done), static_cast<ULONGLONG>(total));
    shown_ = true;
}

void TaskbarProgress::Clear() {
    if (!shown_) return;
    shown_ = false;
    state_ = TBPF_NOPROGRESS;
    if (ITaskbarList3* list = list_.Get()) list->SetProgressState(window_, TBPF_NOPROGRESS);
}

}  // namespace fw::ui
