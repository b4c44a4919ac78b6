#pragma once
// IMessagePump over the thread's message queue: DoEvents dispatches every
// pending message. WM_QUIT is put back for the main loop rather than lost.
#include <windows.h>

#include <functional>
#include <optional>
#include <utility>

#include "platform/MessagePump.h"
#include "win32/Win32Clock.h"

namespace fw {

class Win32MessagePump : public IMessagePump {
public:
    // Sees each message first, as the main loop does (IsDialogMessage,
    // accelerators); returns true when it has handled the message.
    using PreTranslate = std::function<bool(MSG&)>;

    explicit Win32MessagePump(PreTranslate preTranslate = {})
        : preTranslate_(std::move(preTranslate)) {}
    void DoEvents() override;
    void WaitForMessage(uint32_t maxMilliseconds) override;
    // The asynchronous state of the left mouse button (a click on Stop or on
    // the window's close box) and of Esc: input, not the queue, so it costs
    // no round trip to the window system. Under Wine each look still polls
    // the display connection (a quarter of a logout row's time), so a "no"
    // stands for kNoInputStandsSeconds; a "yes" is never kept. A press made
    // meanwhile is not lost: the next look reports it.
    bool InputMayBePending() override;

    static constexpr double kNoInputStandsSeconds = 0.001;

private:
    PreTranslate preTranslate_;
    Win32Clock clock_;
    std::optional<double> lastLook_;  // monotonic seconds of the last look, when it saw nothing
};

}  // namespace fw
