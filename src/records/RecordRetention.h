#pragma once
// How long run records stay: a record whose run started more than
// kRecordKeepDays days before today is removed when the next run starts.
// Only files named as the records name them are ever touched; the run log
// never is.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/RunPlace.h"
#include "platform/Text.h"

namespace fw {

inline constexpr int kRecordKeepDays = 90;

// Days since 1970-01-01 of a date of the Gregorian calendar.
int64_t DaysFromCivil(int year, int month, int day);

// The run id a record file's name starts with ("20261218-020000" or
// "20261218-020000-2" before ".csv", ".json", ".ticked.csv"); none for a
// name the records do not give.
std::optional<Text> RunIdOfFileName(TextView name);
// The date a run id names; none when it is no date.
std::optional<CalendarTime> DateOfRunId(TextView id);

// The names among `names` that belong to records older than `keepDays` days.
std::vector<Text> ExpiredRecordFiles(const std::vector<Text>& names, const CalendarTime& today,
                                     int keepDays = kRecordKeepDays);

}  // namespace fw
