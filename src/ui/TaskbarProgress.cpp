#include "ui/TaskbarProgress.h"

namespace fw::ui {

ITaskbarList3* TaskbarProgress::List() {
    if (!tried_ && window_) {
        tried_ = true;
        ComPtr<ITaskbarList3> list;
        if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                       reinterpret_cast<void**>(list.Receive()))) &&
            SUCCEEDED(list->HrInit()))
            list_ = list;
    }
    return list_.Get();
}

void TaskbarProgress::Show(int64_t done, int64_t total, bool failed) {
    ITaskbarList3* list = List();
    if (!list) return;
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
    if (ITaskbarList3* list = List()) list->SetProgressState(window_, TBPF_NOPROGRESS);
}

}  // namespace fw::ui
