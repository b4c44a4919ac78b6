#pragma once
// The console's message boxes, for start-up's messages: no box is ever
// shown. Every box's text goes to standard error at once, for the person
// reading; standard output holds only data. A question is answered Cancel
// and not written, so nothing is started for a user who is not there.
#include <vector>

#include "platform/MessageBoxes.h"

namespace fw::console {

// Where the console program writes; each call writes the text as it is.
class IConsole {
public:
    virtual ~IConsole() = default;
    virtual void Out(TextView text) = 0;
    virtual void Err(TextView text) = 0;
    virtual bool ErrIsConsole() = 0;
};

// A message as standard error's lines: its CR LF pairs kept, a lone LF made
// CR LF, and CR LF after it.
Text AsLines(TextView text);

class ConsoleBoxes : public IMessageBoxes {
public:
    explicit ConsoleBoxes(IConsole& console) : console_(console) {}
    ConsoleBoxes(const ConsoleBoxes&) = delete;
    ConsoleBoxes& operator=(const ConsoleBoxes&) = delete;

    MsgResult Show(TextView text, TextView caption, MsgButtons buttons) override;
    // The texts written since the last call, joined by blanks: what a
    // refusal's event tells.
    Text TakeShown();

private:
    IConsole& console_;
    std::vector<Text> shown_;
};

}  // namespace fw::console
