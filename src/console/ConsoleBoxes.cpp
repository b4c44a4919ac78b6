#include "console/ConsoleBoxes.h"

namespace fw::console {

Text AsLines(TextView text) {
    Text out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out += u'\r';
        out += text[i];
    }
    return out + u"\r\n";
}

MsgResult ConsoleBoxes::Show(TextView text, TextView, MsgButtons buttons) {
    if (buttons == MsgButtons::OkCancel) return MsgResult::Cancel;
    // No question is put to the console; one that reached it is not agreed to.
    if (buttons == MsgButtons::YesNo) return MsgResult::No;
    console_.Err(AsLines(text));
    shown_.emplace_back(text);
    return MsgResult::Ok;
}

Text ConsoleBoxes::TakeShown() {
    Text out;
    for (const Text& t : shown_) {
        if (!out.empty()) out += u' ';
        for (char16_t c : t) out += (c == u'\r' || c == u'\n') ? u' ' : c;
    }
    shown_.clear();
    return out;
}

}  // namespace fw::console
