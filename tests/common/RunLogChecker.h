#pragma once
// Checks a finished logout or resync run against the rows' "failed step ->
// continues with" rules, from what the run left behind: the log's lines and
// the stand-in's journal. It does not know which calls failed; it follows
// every path the rules allow, taking each journaled call's outcome from the
// journal, and demands that the log and the journal agree with one path per
// ticked row, line for line and call for call, with nothing left over.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace fw::test_support {

struct CheckedRow {
    bool ticked = true;
    std::string attemptTail;     // "<alias> and ObjectID=<text>", in the log's bytes
    std::set<std::string> refs;  // the journal names the row's subscriber by one of these
    // What the fixture says of the row's subscriber: a row is skipped as
    // "no object returned" or "not a subscriber" only where it may be.
    bool mayBeNotFound = false;
    bool mayBeNotSubscriber = false;
};

enum class CheckedRun { Logout, LogoutForcingLamps, Resync };

struct RunFigures {
    int rowsChecked = 0;
    int errorLines = 0;
    int journalCalls = 0;
    int failedJournalCalls = 0;
};

class RunLogChecker {
  public:
    static constexpr int32_t kPropertyNotFound = static_cast<int32_t>(0x8004010FU);
    static constexpr int32_t kObjectNotFound = static_cast<int32_t>(0x8004200CU);

    // bodyLines: the log's lines from the run's start line on (header
    // removed); journal: its JSON lines, the session's own calls included.
    RunLogChecker(CheckedRun run, std::vector<std::string> bodyLines, const std::vector<std::string>& journal)
        : run_(run), lines_(std::move(bodyLines)) {
        for (const std::string& text : journal) {
            nlohmann::json j = nlohmann::json::parse(text);
            const std::string call = j["call"].get<std::string>();
            if (call.starts_with("DirectoryManager.") || call.starts_with("ServerControl.")) continue;
            calls_.push_back(std::move(j));
        }
    }

    // Empty when the run followed the rules; otherwise what went wrong first.
    std::string Check(const std::vector<CheckedRow>& rows, int64_t summaryErrors) {
        try {
            const bool logout = run_ != CheckedRun::Resync;
            Expect(StartsWith(Line(), logout ? "Starting log out process at:" : "Starting resync process at:"),
                   "the start line");
            ++i_;
            for (const CheckedRow& row : rows) {
                if (!row.ticked) continue;
                row_ = &row;
                Row();
                ++figures.rowsChecked;
            }
            if (logout) ExpectLine("");
            Expect(StartsWith(Line(), logout ? "User logout process complete at:" : "User resync process complete at:"),
                   "the completion line");
            ++i_;
            ExpectLine("");
            Expect(i_ == lines_.size(), "no line after the completion");
            Expect(j_ == calls_.size(), "no notifier or device call the log does not tell of");
            for (const std::string& l : lines_)
                if (ContainsErrorMarker(l)) ++figures.errorLines;
            Expect(figures.errorLines == summaryErrors,
                   "the summary's count (" + std::to_string(summaryErrors) + ") equals the (error) lines (" +
                       std::to_string(figures.errorLines) + ")");
        } catch (const Mismatch& m) {
            return m.what + " at log line " + std::to_string(i_) + " [" + (i_ < lines_.size() ? lines_[i_] : "<end>") +
                   "], journal entry " + std::to_string(j_) + (j_ < calls_.size() ? " " + calls_[j_].dump() : "");
        }
        return {};
    }

    RunFigures figures;

  private:
    struct Mismatch {
        std::string what;
    };

    static bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
    static bool ContainsErrorMarker(std::string l) {
        for (char& c : l) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return l.find("(error)") != std::string::npos;
    }
    void Expect(bool ok, const std::string& what) {
        if (!ok) throw Mismatch{"expected " + what};
    }
    std::string_view Line() const { return i_ < lines_.size() ? std::string_view(lines_[i_]) : std::string_view(); }
    bool At(std::string_view text) const { return i_ < lines_.size() && lines_[i_] == text; }
    void ExpectLine(std::string_view text) {
        Expect(At(text), "the line [" + std::string(text) + "]");
        ++i_;
    }

    // "(error) In <routine> routine.  Error number=N Description=..." at the
    // line; its number, or none when the line is not of that form.
    std::optional<int32_t> ErrorLineAt(size_t at, std::string_view routine) const {
        if (at >= lines_.size()) return std::nullopt;
        const std::string prefix = "(error) In " + std::string(routine) + " routine.  Error number=";
        const std::string& l = lines_[at];
        if (!StartsWith(l, prefix)) return std::nullopt;
        const size_t end = l.find(" Description=", prefix.size());
        if (end == std::string::npos) return std::nullopt;
        try {
            return static_cast<int32_t>(std::stol(l.substr(prefix.size(), end - prefix.size())));
        } catch (...) {
            return std::nullopt;
        }
    }
    static constexpr std::string_view kBulk = "log out users";
    static constexpr std::string_view kLamp = "TurnMWIOffForUser";
    static constexpr std::string_view kNoObjectLine =
        "(error) No object returned from search for this object.  Skipping user and moving on.";

    // The next journal entry: this call, for the row's subscriber. Its
    // outcome: 0 for ok, else the number raised.
    int32_t Journal(std::string_view call, std::optional<std::pair<uint32_t, int>> set = std::nullopt) {
        Expect(j_ < calls_.size(), "a journaled " + std::string(call));
        const nlohmann::json& c = calls_[j_];
        Expect(c.value("call", "") == call, "a journaled " + std::string(call));
        Expect(c.contains("alias") && c["alias"].is_string() && row_->refs.count(c["alias"].get<std::string>()) == 1,
               std::string(call) + " for the row's subscriber");
        if (set) {
            // The arguments as passed (a "tag" field only when the call got that far).
            const auto& args = c["args"];
            Expect(args.is_array() && args.size() == 2 && args[0].is_number_integer() &&
                       static_cast<uint32_t>(args[0].get<int64_t>()) == set->first && args[1] == set->second,
                   "Set of the right tag and value");
        }
        ++j_;
        ++figures.journalCalls;
        if (c["outcome"] == "ok") return 0;
        ++figures.failedJournalCalls;
        return c["outcome"].get<int32_t>();
    }
    // After a journaled step: the handler's line when the outcome calls for one.
    void Handled(int32_t outcome, std::string_view routine) {
        if (outcome == 0 || outcome == kPropertyNotFound) return;
        const std::optional<int32_t> n = ErrorLineAt(i_, routine);
        Expect(n && *n == outcome, "the " + std::string(routine) + " error line for " + std::to_string(outcome));
        ++i_;
    }
    void SilentOrWritten(std::optional<int32_t> n, std::string_view routine) {
        Expect(*n != kPropertyNotFound && (routine != kBulk || *n != kObjectNotFound),
               "no written line for a silently handled error");
    }

    void Row() {
        ExpectLine(std::string(run_ == CheckedRun::Resync ? "     Attempting to resync user with alias="
                                                          : "     Attempting to log out user with alias=") +
                   row_->attemptTail);
        while (At("(error) in the varConvertStringToObjectID routine.  Contact support.")) ++i_;
        // The lookup and the type test: each may end the row with its line,
        // after the handler's line when the failure was written.
        static const std::string kNoObject(kNoObjectLine);
        static const std::string kNotSubscriber =
            "(error) Object returned is not a subscriber.  Skipping user and moving on...";
        // The no-object line also ends a notifier call whose subscriber went
        // away and whose alias found none: where the journal holds the
        // row's calls, they decide. Otherwise the skip must be one the
        // fixture allows.
        for (const std::string* ending : {&kNoObject, &kNotSubscriber}) {
            const bool allowed = ending == &kNoObject ? row_->mayBeNotFound : row_->mayBeNotSubscriber;
            if (const auto n = ErrorLineAt(i_, kBulk); n && i_ + 1 < lines_.size() && lines_[i_ + 1] == *ending) {
                if (ending == &kNoObject && TryCalls()) return;
                Expect(allowed, "no skip of a subscriber the fixture lets the run find [" + *ending + "]");
                SilentOrWritten(n, kBulk);
                i_ += 2;
                return;
            }
            if (At(*ending)) {
                if (ending == &kNoObject && TryCalls()) return;
                Expect(allowed, "no skip of a subscriber the fixture lets the run find [" + *ending + "]");
                ++i_;
                return;
            }
        }
        Calls();
    }

    // The row's calls, or nothing consumed when they do not fit.
    bool TryCalls() {
        const size_t i = i_, j = j_;
        const RunFigures f = figures;
        try {
            Calls();
            return true;
        } catch (const Mismatch&) {
            i_ = i;
            j_ = j;
            figures = f;
            return false;
        }
    }

    void Calls() {
        if (run_ == CheckedRun::Resync) {
            const std::optional<bool> first = NotifierCall("NotifierService.Resync");
            if (!first) return;
            const std::optional<bool> second = NotifierCall("NotifierService.Resync");
            if (!second) return;
            if (*first && *second) ExpectLine("         Resynced user OK.");
            return;
        }
        if (run_ == CheckedRun::LogoutForcingLamps) LampOff();
        if (NotifierCall("NotifierService.Logout").value_or(false))
            ExpectLine("          Logged user out of the notifier table.");
    }

    // One of the run's own notifier calls: whether it passed ("nothing to
    // do" passes), or none when the row ended with it. A call whose object
    // went away is made once more on what the alias found, or the row ends
    // with the no-object line where the alias found none.
    std::optional<bool> NotifierCall(std::string_view call) {
        const int32_t outcome = Journal(call);
        if (outcome == kObjectNotFound) {
            if (At(kNoObjectLine)) {
                ++i_;
                return std::nullopt;
            }
            return Passed(Journal(call));
        }
        return Passed(outcome);
    }
    bool Passed(int32_t outcome) {
        if (outcome == 0 || outcome == kPropertyNotFound) return true;
        const std::optional<int32_t> n = ErrorLineAt(i_, kBulk);
        Expect(n && *n == outcome, "the " + std::string(kBulk) + " error line for " + std::to_string(outcome));
        ++i_;
        return false;
    }

    void LampOff() {
        constexpr uint32_t kRequestState = 0x62580003, kLampFlag = 0x6254000B;
        ExpectLine("          Attempting to turn off lamp for this user.");
        // Finding the device, reading its lamp string, reading the own
        // extension: each failure written (but "Property not found"). The
        // journaled steps after them write theirs in the same form, so the
        // journal says how many of a run of such lines are theirs.
        size_t written = 0;
        while (ErrorLineAt(i_ + written, kLamp)) ++written;
        size_t early = written;
        const std::string skipping = "(error) Skipping MWI off command.  MWI string=";
        if (!StartsWith(i_ + written < lines_.size() ? std::string_view(lines_[i_ + written]) : "", skipping)) {
            for (size_t k = j_; k < j_ + 5 && k < calls_.size() && early > 0; ++k) {
                const auto& outcome = calls_[k]["outcome"];
                if (outcome != "ok" && outcome != kPropertyNotFound) --early;
            }
        }
        Expect(early <= 3, "at most three failures before the device is used");
        for (size_t k = 0; k < early; ++k, ++i_) SilentOrWritten(ErrorLineAt(i_, kLamp), kLamp);
        if (StartsWith(Line(), skipping)) {
            Expect(Line().size() - skipping.size() < 2, "a skipped lamp string shorter than 2 characters");
            ++i_;
            return;
        }
        Handled(Journal("NotifierService.Logout"), kLamp);
        Handled(Journal("MessageWaitingDevice.Set", std::pair{kRequestState, 0}), kLamp);
        Handled(Journal("MessageWaitingDevice.Set", std::pair{kLampFlag, 1}), kLamp);
        Handled(Journal("MessageWaitingDevice.Commit"), kLamp);
        Handled(Journal("Subscriber.Refresh"), kLamp);
        const std::string queueing = "          attempting to queue MWI off request for this user using MWI string=";
        Expect(StartsWith(Line(), queueing) && Line().size() - queueing.size() >= 2, "the queueing line");
        ++i_;
        // A request that could not be queued is not said to be queued.
        if (Journal("NotifierService.Resync") != 0)
            ExpectLine("(error) Failure turning off lamp for this user");
        else
            ExpectLine("          MWI off request queued.");
        Handled(Journal("MessageWaitingDevice.Set", std::pair{kRequestState, 2}), kLamp);
        Handled(Journal("MessageWaitingDevice.Commit"), kLamp);
        Handled(Journal("Subscriber.Refresh"), kLamp);
    }

    CheckedRun run_;
    std::vector<std::string> lines_;
    std::vector<nlohmann::json> calls_;
    const CheckedRow* row_ = nullptr;
    size_t i_ = 0, j_ = 0;
};

// The log's lines (CR LF endings) after the last header.
inline std::vector<std::string> RunBodyLines(const std::string& log, const std::string& header) {
    const size_t at = log.rfind(header);
    const std::string body = at == std::string::npos ? log : log.substr(at + header.size());
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = body.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(body.substr(start, end - start));
    if (start < body.size()) lines.push_back(body.substr(start));
    return lines;
}

}  // namespace fw::test_support
