#pragma once
// IMessageBoxes over MessageBoxW, modal over this thread's active window (or
// the whole task when it has none).
#include "platform/MessageBoxes.h"

namespace fw {

class Win32MessageBoxes : public IMessageBoxes {
  public:
    MsgResult Show(TextView text, TextView caption, MsgButtons buttons) override;
};

}  // namespace fw
