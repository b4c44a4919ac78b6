#pragma once
// Standard output and error: a console gets the text through WriteConsoleW
// as it is; a redirected stream gets it in the ANSI code page, the saved
// list's encoding, or in UTF-8 (no byte-order mark: the stream may be a pipe
// read as it comes) once asked. A write that fails (a closed pipe) is
// dropped: the run and its log go on.
#include <windows.h>

#include <atomic>

#include "console/ConsoleBoxes.h"
#include "platform/CodePage.h"

namespace fw::console {

class Win32Console : public IConsole {
public:
    explicit Win32Console(ICodePage& codePage);

    void Out(TextView text) override { Write(out_, text); }
    void Err(TextView text) override { Write(err_, text); }
    bool ErrIsConsole() override { return err_.console; }
    // Redirected streams in UTF-8 from now on.
    void WriteUtf8(bool on) { utf8_ = on; }

private:
    struct Stream {
        HANDLE handle;
        bool console;
    };
    static Stream Open(DWORD which);
    void Write(const Stream& stream, TextView text);

    ICodePage& codePage_;
    Stream out_;
    Stream err_;
    bool utf8_ = false;
};

// Ctrl+C and Ctrl+Break set the stop request instead of ending the process.
void HandleCtrlC(std::atomic<bool>& stopRequest);

}  // namespace fw::console
