#pragma once
#include "platform/Text.h"

namespace fw {

enum class MsgButtons { Ok, OkCancel };
enum class MsgResult { Ok, Cancel };

// The program's title, the caption of its message boxes (not translated).
inline constexpr char16_t kProgramTitle[] = u"Ferrowind";

class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    // Modal over the program's active window.
    virtual MsgResult Show(TextView text, TextView caption, MsgButtons buttons) = 0;
};

}  // namespace fw
