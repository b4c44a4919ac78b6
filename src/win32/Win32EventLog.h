#pragma once
// IEventLog over ReportEventW: each event under the source "Ferrowind" in the
// Application log, with the message-table id of its level and its text as
// the one insertion string. The source is registered by the installer;
// without it Windows still records the event, with its text beside a note
// that the message file was not found.
#include <windows.h>

#include "platform/EventLog.h"

namespace fw {

class Win32EventLog : public IEventLog {
public:
    void Write(EventLevel level, TextView text) override;
};

}  // namespace fw
