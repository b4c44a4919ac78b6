/*
 * Turns a RunHeader into JSON text and back, and formats the times and run ids that records use.
 * The word tables serve both directions: WordIn picks the word to write, ValueIn finds the value
 * again on reading. Times go out through IsoUtf8 and come back through ParseIso, which takes that
 * one form only. Reading is strict: a missing key, a wrong type, an unknown word or a number out
 * of range raises an AppError instead of giving a half-filled header.
 */
#include "records/RunHeader.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

namespace fw {
namespace {

using Json = nlohmann::ordered_json;

template <typename E>
struct Named {
    E value;
    const char16_t* word;
};

// The words are part of the saved format: after a change to one, ReadHeaderJson raises for headers
// already saved with the old word.
constexpr Named<RunState> kStates[] = {{RunState::Running, u"running"},
                                       {RunState::Finished, u"finished"},
                                       {RunState::Stopped, u"stopped"},
                                       {RunState::Refused, u"refused"},
                                       {RunState::Interrupted, u"interrupted"}};
constexpr Named<RunAction> kActions[] = {{RunAction::Logout, u"logout"}, {RunAction::Resync, u"resync"}};
constexpr Named<RunProgram> kPrograms[] = {{RunProgram::Window, u"window"}, {RunProgram::Console, u"console"}};

template <typename E, size_t N>
const char16_t* WordIn(const Named<E> (&table)[N], E value) {
    for (const Named<E>& n : table)
        if (n.value == value) return n.word;
    // A value the table lacks gives an empty word, which ValueIn would refuse on reading, so a new
    // enum value needs its table entry too.
    return u"";
}

template <typename E, size_t N>
E ValueIn(const Named<E> (&table)[N], const std::string& word) {
    for (const Named<E>& n : table)
        if (ToUtf8(n.word) == word) return n.value;
    throw AppError(kErrInvalidArgument, u"The run header holds an unknown word: " + FromUtf8(word));
}

std::string Two(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", n);
    return buffer;
}
std::string Four(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d", n);
    return buffer;
}

std::string DatePart(const CalendarTime& t, const char* between) {
    return Four(t.year) + between + Two(t.month) + between + Two(t.day);
}
std::string TimePart(const CalendarTime& t, const char* between) {
    return Two(t.hour) + between + Two(t.minute) + between + Two(t.second);
}

std::string IsoUtf8(const CalendarTime& t) {
    // The sign is taken off first, since quotient and remainder of a negative number would both
    // carry it: -90 becomes 90, written as "-", "01" and "30".
    const int offset = t.utcOffsetMinutes < 0 ? -t.utcOffsetMinutes : t.utcOffsetMinutes;
    return DatePart(t, "-") + "T" + TimePart(t, ":") + (t.utcOffsetMinutes < 0 ? "-" : "+") + Two(offset / 60) +
           ":" + Two(offset % 60);
}

// "YYYY-MM-DDTHH:MM:SS+HH:MM", as IsoUtf8 writes it.
CalendarTime ParseIso(const std::string& s) {
    int y, mo, d, h, mi, se, oh, om;
    char sign;
    // sscanf ignores text after the last field, so the length is checked as well: 25 characters,
    // and 9 fields read (six of date and time, the sign, two of the offset). Negative values are
    // tested for because %2d also takes a sign. The day is held to 1 to 31 whatever the month.
    if (s.size() != 25 || std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d", &y, &mo, &d, &h, &mi, &se, &sign,
                                      &oh, &om) != 9 ||
        (sign != '+' && sign != '-') || y < 1601 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 ||
        h > 23 || mi < 0 || mi > 59 || se < 0 || se > 60 || oh < 0 || oh > 14 || om < 0 || om > 59)
        throw AppError(kErrInvalidArgument, u"The run header holds a time it cannot read: " + FromUtf8(s));
    // The sign covers hours and minutes together: "-01:30" gives 90, then -90.
    const int offset = oh * 60 + om;
    return {y, mo, d, h, mi, se, sign == '-' ? -offset : offset};
}

std::string U8(const Text& t) { return ToUtf8(t); }
// A value that is not a string makes nlohmann throw, which ReadHeaderJson turns into an AppError.
Text T(const Json& j) { return FromUtf8(j.get<std::string>()); }

}  // namespace

const char16_t* StateWord(RunState state) { return WordIn(kStates, state); }
const char16_t* ActionWord(RunAction action) { return WordIn(kActions, action); }
const char16_t* ProgramWord(RunProgram program) { return WordIn(kPrograms, program); }

Text IsoTime(const CalendarTime& t) { return FromUtf8(IsoUtf8(t)); }
Text SheetTime(const CalendarTime& t) { return FromUtf8(DatePart(t, "-") + " " + TimePart(t, ":")); }
// Fixed widths with the largest unit first make the ids sort as text in time order. The UTC offset
// is not part of the id, so an hour repeated by a clock change can give the same one twice.
Text RunIdOf(const CalendarTime& t) { return FromUtf8(DatePart(t, "") + "-" + TimePart(t, "")); }

std::string HeaderJson(const RunHeader& h) {
    Json j;
    j["id"] = U8(h.id);
    j["version"] = U8(h.version);
    j["user"] = U8(h.user);
    j["machine"] = U8(h.machine);
    j["program"] = U8(ProgramWord(h.program));
    j["commandLine"] = U8(h.commandLine);
    j["task"] = U8(h.task);
    j["action"] = U8(ActionWord(h.action));
    j["source"] = U8(h.source);
    j["sourceValue"] = U8(h.sourceValue);
    j["lampsOff"] = h.lampsOff;
    j["start"] = IsoUtf8(h.start);
    // The key is written even without an end, as null, because the reader asks for it with at().
    j["end"] = h.end ? Json(IsoUtf8(*h.end)) : Json(nullptr);
    j["ticked"] = h.ticked;
    j["counts"] = {{"done", h.counts.done},
                   {"failed", h.counts.failed},
                   {"notFound", h.counts.notFound},
                   {"notSubscriber", h.counts.notSubscriber},
                   {"notReached", h.counts.notReached}};
    j["state"] = U8(StateWord(h.state));
    j["refusal"] = U8(h.refusal);
    j["logOffset"] = h.logOffset;
    j["process"] = {{"id", h.process.id}, {"started", h.process.started}};
    // Replacement characters for text that is not valid UTF-8 rather than a throw.
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\r\n";
}

namespace {

// A whole number that fits `Int`: nlohmann converts a float or an integer out
// of range without a check (a float out of range is undefined behaviour), and
// a header is outside input once it lies on disk.
template <class Int>
Int Whole(const Json& value) {
    // The parser keeps non-negative integers as unsigned, and is_number_integer holds for those
    // too, so this test must come first. For a uint32_t, 4294967296 is one too many and ends in
    // the throw below.
    if (value.is_number_unsigned()) {
        const auto n = value.get<uint64_t>();
        if (n <= static_cast<uint64_t>(std::numeric_limits<Int>::max())) return static_cast<Int>(n);
    } else if (value.is_number_integer()) {
        const auto n = value.get<int64_t>();
        // For an unsigned Int the minimum is 0, so -1 is refused; n is compared as unsigned only
        // once it is known not to be negative.
        if (n >= static_cast<int64_t>(std::numeric_limits<Int>::min()) &&
            (n < 0 || static_cast<uint64_t>(n) <= static_cast<uint64_t>(std::numeric_limits<Int>::max())))
            return static_cast<Int>(n);
    }
    throw AppError(kErrInvalidArgument, u"The run header cannot be read: a count, offset or process number is not a whole number in range");
}

}  // namespace

RunHeader ReadHeaderJson(std::string_view bytes) {
    try {
        const Json j = Json::parse(bytes);
        RunHeader h;
        h.id = T(j.at("id"));
        h.version = T(j.at("version"));
        h.user = T(j.at("user"));
        h.machine = T(j.at("machine"));
        h.program = ValueIn(kPrograms, j.at("program").get<std::string>());
        h.commandLine = T(j.at("commandLine"));
        h.task = T(j.at("task"));
        h.action = ValueIn(kActions, j.at("action").get<std::string>());
        h.source = T(j.at("source"));
        h.sourceValue = T(j.at("sourceValue"));
        h.lampsOff = j.at("lampsOff").get<bool>();
        h.start = ParseIso(j.at("start").get<std::string>());
        if (!j.at("end").is_null()) h.end = ParseIso(j.at("end").get<std::string>());
        h.ticked = Whole<int64_t>(j.at("ticked"));
        const Json& c = j.at("counts");
        h.counts = {Whole<int64_t>(c.at("done")), Whole<int64_t>(c.at("failed")), Whole<int64_t>(c.at("notFound")),
                    Whole<int64_t>(c.at("notSubscriber")), Whole<int64_t>(c.at("notReached"))};
        h.state = ValueIn(kStates, j.at("state").get<std::string>());
        h.refusal = T(j.at("refusal"));
        h.logOffset = Whole<int64_t>(j.at("logOffset"));
        h.process = {Whole<uint32_t>(j.at("process").at("id")), Whole<int64_t>(j.at("process").at("started"))};
        return h;
    } catch (const nlohmann::json::exception& e) {
        // Only nlohmann's own exceptions are reworded here; the AppErrors from ValueIn, ParseIso
        // and Whole pass through unchanged.
        throw AppError(kErrInvalidArgument, u"The run header cannot be read: " + FromUtf8(e.what()));
    }
}

RunState ShownState(const RunHeader& header, bool processRunning) {
    // Interrupted is worked out for display and not put into the header; with any other state
    // processRunning makes no difference.
    if (header.state == RunState::Running && !processRunning) return RunState::Interrupted;
    return header.state;
}

}  // namespace fw
