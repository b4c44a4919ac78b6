#pragma once
// Names for screen readers, given to controls that show no caption of their
// own (edit boxes, drop-down lists, the grid) through the system's dynamic
// annotation, IAccPropServices::SetHwndPropStr: a screen reader asking the
// control for its name gets this text. The service is made on first use on
// the window's thread, which has COM.
#include <windows.h>
#include <oleacc.h>

#include "platform/Text.h"

namespace fw::ui {

class AccessibleNames {
public:
    AccessibleNames() = default;
    ~AccessibleNames();
    AccessibleNames(const AccessibleNames&) = delete;
    AccessibleNames& operator=(const AccessibleNames&) = delete;

    // False when the system has no annotation service or refused the name.
    bool Set(HWND control, const Text& name);
    // Annotations outlive the control unless taken back before it goes.
    void Clear(HWND control);

private:
    bool Ready();

    IAccPropServices* services_ = nullptr;
    bool tried_ = false;
};

}  // namespace fw::ui
