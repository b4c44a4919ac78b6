#include "console/ConsoleBoxes.h"

namespace fw::console {
namespace {

// A box's text as lines: its CR LF pairs kept, a lone LF made CR LF.
Text AsLines(TextView text) {
    Text out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out += u'\r';
        out += text[i];
    }
    return out + u"\r\n";
}

}  // namespace

MsgResult ConsoleBoxes::Show(TextView text, TextView, MsgButtons buttons) {
    if (buttons == MsgButtons::OkCancel) {
        if (held_) console_.Out(AsLines(*held_));
        held_.reset();
        return MsgResult::Cancel;
    }
    // No question is put to the console; one that reached it is not agreed to.
    if (buttons == MsgButtons::YesNo) return MsgResult::No;
    Flush();
    ++shown_;
    held_ = Text(text);
    return MsgResult::Ok;
}

void ConsoleBoxes::Flush() {
    if (held_) console_.Err(AsLines(*held_));
    held_.reset();
}

int ConsoleBoxes::TakeShownCount() {
    const int n = shown_;
    shown_ = 0;
    return n;
}

}  // namespace fw::console
