/*
 * Writes one line of text to the Windows event log, opening the event source for each write and
 * closing it afterwards. Failures are dropped silently, so a caller cannot tell whether the event
 * was recorded.
 */
#include "win32/Win32EventLog.h"

#include <memory>

#include "win32/WideText.h"

namespace fw {
namespace {

WORD EventType(EventLevel level) {
    switch (level) {
        case EventLevel::Warning: return EVENTLOG_WARNING_TYPE;
        case EventLevel::Error: return EVENTLOG_ERROR_TYPE;
        case EventLevel::Information: break;
    }
    return EVENTLOG_INFORMATION_TYPE;
}

// A level without an entry in kEventKinds takes the id of the first entry.
DWORD EventId(EventLevel level) {
    for (const EventKind& k : kEventKinds)
        if (k.level == level) return k.id;
    return kEventKinds[0].id;
}

struct EventSourceCloser {
    void operator()(HANDLE h) const { DeregisterEventSource(h); }
};
using UniqueEventSource = std::unique_ptr<void, EventSourceCloser>;

}  // namespace

void Win32EventLog::Write(EventLevel level, TextView text) {
    const UniqueEventSource source(RegisterEventSourceW(nullptr, Wide(Text(kEventSource))));
    if (!source) return;
    // The view need not end in a NUL, and strings keeps only a pointer, so this named copy must
    // live until ReportEventW returns.
    const Text line(text);
    LPCWSTR strings[] = {Wide(line)};
    ReportEventW(source.get(), EventType(level), 0, EventId(level), nullptr, 1, 0, strings, nullptr);
}

}  // namespace fw
