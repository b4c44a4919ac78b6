#pragma once
// The console's message boxes: no box is ever shown. A box's text goes to
// standard error, except the run's summary (the text shown just before the
// run's one question, whether to view the log), which closes standard
// output. A question is answered Cancel, so nothing is started for a user
// who is not there. A text is held until the next box or Flush, because only
// then is it known to be the summary.
#include <optional>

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

class ConsoleBoxes : public IMessageBoxes {
public:
    explicit ConsoleBoxes(IConsole& console) : console_(console) {}
    ConsoleBoxes(const ConsoleBoxes&) = delete;
    ConsoleBoxes& operator=(const ConsoleBoxes&) = delete;

    MsgResult Show(TextView text, TextView caption, MsgButtons buttons) override;
    // Writes the held text to standard error.
    void Flush();
    // Boxes shown since the last call (the held one included).
    int TakeShownCount();

private:
    IConsole& console_;
    std::optional<Text> held_;
    int shown_ = 0;
};

}  // namespace fw::console
