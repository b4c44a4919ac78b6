#pragma once
#include "platform/Text.h"

namespace fw {

// YesNo: a question whose default button is Yes.
enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgResult { Ok, Cancel, Yes, No };

// The caption that stands for the program's title: the boxes show the title
// in the current language in its place (TitledMessageBoxes), this text when
// no string table can be read.
inline constexpr char16_t kProgramTitle[] = u"Ferrowind";

class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    // Modal over the program's active window.
    virtual MsgResult Show(TextView text, TextView caption, MsgButtons buttons) = 0;
};

}  // namespace fw
