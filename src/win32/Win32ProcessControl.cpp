#include "win32/Win32ProcessControl.h"

#include <windows.h>

namespace fw {

// ExitProcess, not a return through the message loop: the caller's next
// statement must not run and no window gets its unload events.
void Win32ProcessControl::EndProgram() { ExitProcess(0); }

}  // namespace fw
