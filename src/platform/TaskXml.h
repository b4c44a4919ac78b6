#pragma once
// A task definition in Task Scheduler's own XML (schema 1.2), as the adapter
// registers it: one trigger, one principal, one program to start.
#include "platform/TaskScheduler.h"

namespace fw {

Text TaskXml(const TaskDefinition& task);

// The days of a weekly trigger as a registered task's XML lists them;
// 0 when it has none.
uint16_t WeekdaysInTaskXml(TextView xml);

}  // namespace fw
