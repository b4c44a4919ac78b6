/*
 * Picks the record files old enough to remove, going by the run id in each name and not by file
 * times. ExpiredRecordFiles takes the id with RunIdOfFileName, its date with DateOfRunId, and
 * compares day numbers from DaysFromCivil. A name that fails either step is left out of the
 * result; nothing is deleted here.
 */
#include "records/RecordRetention.h"

namespace fw {
namespace {

constexpr char16_t kEndings[][12] = {u".ticked.csv", u".csv", u".json"};

bool Digits(TextView text) {
    if (text.empty()) return false;
    for (char16_t c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

int Number(TextView digits) {
    int n = 0;
    for (char16_t c : digits) n = n * 10 + (c - u'0');
    return n;
}

// Eight digits, a dash and six digits make 15 characters; a suffix adds a dash and one to four
// digits, so at most 20. The length is tested first because the later reads rely on it.
bool IsRunId(TextView id) {
    if (id.size() < 15 || !Digits(id.substr(0, 8)) || id[8] != u'-' || !Digits(id.substr(9, 6))) return false;
    if (id.size() == 15) return true;
    return id[15] == u'-' && id.size() <= 20 && Digits(id.substr(16));
}

}  // namespace

int64_t DaysFromCivil(int year, int month, int day) {
    // Howard Hinnant's days_from_civil.
    const int64_t y = year - (month <= 2 ? 1 : 0);
    // Years are counted from March, which puts the leap day last. For 1970-01-01, y is 1969, era
    // 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468 = 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::optional<Text> RunIdOfFileName(TextView name) {
    for (const char16_t* ending : kEndings) {
        const TextView end(ending);
        if (name.size() > end.size() && EqualsNoCase(name.substr(name.size() - end.size()), end)) {
            const TextView id = name.substr(0, name.size() - end.size());
            if (IsRunId(id)) return Text(id);
        }
    }
    return std::nullopt;
}

std::optional<CalendarTime> DateOfRunId(TextView id) {
    if (!IsRunId(id)) return std::nullopt;
    CalendarTime t{.year = Number(id.substr(0, 4)),
                   .month = Number(id.substr(4, 2)),
                   .day = Number(id.substr(6, 2)),
                   .hour = Number(id.substr(9, 2)),
                   .minute = Number(id.substr(11, 2)),
                   .second = Number(id.substr(13, 2))};
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31) return std::nullopt;
    return t;
}

std::vector<Text> ExpiredRecordFiles(const std::vector<Text>& names, const CalendarTime& today, int keepDays) {
    const int64_t todayDays = DaysFromCivil(today.year, today.month, today.day);
    std::vector<Text> expired;
    for (const Text& name : names) {
        const std::optional<Text> id = RunIdOfFileName(name);
        if (!id) continue;
        const std::optional<CalendarTime> date = DateOfRunId(*id);
        // With 90 days kept and today 2026-12-18, a run of 2026-09-19 is 90 days old and stays;
        // one of 2026-09-18 goes.
        if (date && todayDays - DaysFromCivil(date->year, date->month, date->day) > keepDays) expired.push_back(name);
    }
    return expired;
}

}  // namespace fw
