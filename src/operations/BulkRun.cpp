#include "operations/BulkRun.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "core/Directory.h"
#include "core/PropertyTags.h"
#include "localize/FerrowindResCONST.h"
#include "operations/LampOff.h"
#include "operations/RunSteps.h"
#include "selection/ObjectIdText.h"

namespace fw {
namespace {

constexpr double kResyncPauseSeconds = 0.2;

// What tells the two runs apart in the log and the summary.
struct RunTexts {
    const char16_t* start;
    const char16_t* attempt;
    const char16_t* complete;
    bool breakBeforeComplete;  // the logout run's completion line has an empty line above it too
    WorkKind kind;
};

constexpr RunTexts kLogoutTexts{u"Starting log out process at:", u"     Attempting to log out user with alias=",
                                u"User logout process complete at:", true, WorkKind::Logout};
constexpr RunTexts kResyncTexts{u"Starting resync process at:", u"     Attempting to resync user with alias=",
                                u"User resync process complete at:", false, WorkKind::Resync};

enum class Row {
    ReadTick,
    ReadAlias,
    ReadObjectIdText,
    WriteAttempt,
    ConvertObjectId,
    ClearSubscriber,
    LookUpById,
    CheckFound,
    WriteNoObject,
    CheckType,
    WriteNotSubscriber,
    // logout
    CheckLampBox,
    ForceLampOff,
    ContinueLampOff,  // the lamp-off request's steps, in pieces around its wait
    Logout,
    LogoutAgain,
    WriteLoggedOut,
    // resync
    FirstResync,
    FirstResyncAgain,
    MarkResyncFailed,
    Pause,
    SecondResync,
    SecondResyncAgain,
    CheckResyncsPassed,
    WriteResynced,
    // every row
    AdvanceBar,
    Done,
};

// The handler's line for a failure it writes.
Text FailureLine(const AppError& e) {
    return u"(error) In log out users routine.  Error number=" + ToDecimal(e.Number()) + u" Description=" +
           e.Description();
}

// A problem line of the log without its marker.
Text ProblemOf(TextView line) {
    const size_t at = FoldCase(line).find(FoldCase(kErrorMarker));
    if (at != TextView::npos) line.remove_prefix(at + std::size(kErrorMarker) - 1);
    return TrimBlanks(line);
}

class BulkRun;

// One subscriber's log lines. While it is the first row in flight they go
// straight into the run log; a row behind it holds them until every row
// above it is done, so each subscriber's lines stay together in grid order.
// It counts its own problem lines, which decide its result.
class RowLog : public ILogSink {
public:
    RowLog(RunLog& log, bool through) : log_(log), through_(through) {}

    void WriteLogLine(TextView line) override {
        if (through_)
            log_.WriteLogLine(line);
        else
            held_.push_back({Text(line), false});
    }
    void WriteErrorLine(TextView line) override {
        ++problems_;
        lastProblem_ = line;
        if (through_)
            log_.WriteErrorLine(line);
        else
            held_.push_back({Text(line), true});
    }
    // Writes the held lines and from then on writes straight through. A
    // line that cannot be written goes to `failed`, as a write in a step
    // goes to the row's handler.
    template <class OnFailure>
    void Release(OnFailure failed) {
        if (through_) return;
        through_ = true;
        const std::vector<Held> held = std::move(held_);
        held_.clear();
        for (const Held& h : held) {
            try {
                if (h.problem)
                    log_.WriteErrorLine(h.line);
                else
                    log_.WriteLogLine(h.line);
            } catch (const std::exception& e) {
                failed(AsAppError(e));
            }
        }
    }
    int64_t Problems() const { return problems_; }
    const Text& LastProblem() const { return lastProblem_; }

private:
    struct Held {
        Text line;
        bool problem;
    };
    RunLog& log_;
    bool through_;
    std::vector<Held> held_;
    int64_t problems_ = 0;
    Text lastProblem_;
};

// One row of a run, from reading its tick to its result: its steps, its
// state between them (a row in flight may wait), its handler and its lines.
class RowWork {
public:
    RowWork(BulkRun& run, int row, bool first);
    RowWork(const RowWork&) = delete;
    RowWork& operator=(const RowWork&) = delete;

    // Runs the row's steps until it waits or is done.
    void Resume();
    bool Done() const { return at_ == Row::Done; }
    // When a waiting row's next step is due (monotonic seconds).
    double DueAt() const { return dueAt_; }
    // The row is the first in flight from now on: its held lines are written.
    void BecomeFirst() {
        log_.Release([&](const AppError& e) { Handle(e); });
    }

    int Number() const { return row_; }
    const Text& Alias() const { return alias_; }
    bool Processed() const { return processed_; }
    RowResult ResultKind() const;
    ResultDetail Detail() const;

    Handled OnStepFailed(const RunStep<RowWork, Row>& step, const AppError& e) { return Handle(e, !step.lastTry); }
    bool Waits() const { return wait_.has_value(); }

private:
    friend struct RowSteps;

    // Row steps: each does its work and names the next one.
    Row ReadTick();
    Row ReadAlias() {
        processed_ = true;  // a tick that cannot be read counts as ticked
        alias_ = Grid().Cell(row_, kAliasCol);
        return Row::ReadObjectIdText;
    }
    Row ReadObjectIdText() {
        idText_ = Grid().Cell(row_, kObjectIdCol);
        return Row::WriteAttempt;
    }
    Row WriteAttempt();
    Row ConvertObjectId();
    Row ClearSubscriber() {
        subscriber_ = Subscriber();
        return Row::LookUpById;
    }
    Row LookUpById();
    Row CheckFound() { return subscriber_.IsNone() ? Row::WriteNoObject : Row::CheckType; }
    Row WriteNoObject() {
        reached_ = RowResult::NotFound;
        log_.WriteErrorLine(u"(error) No object returned from search for this object.  Skipping user and moving on.");
        return Row::AdvanceBar;
    }
    Row CheckType();
    Row WriteNotSubscriber() {
        reached_ = RowResult::NotSubscriber;
        log_.WriteErrorLine(u"(error) Object returned is not a subscriber.  Skipping user and moving on...");
        return Row::AdvanceBar;
    }
    Row CheckLampBox();
    Row ForceLampOff();
    Row ContinueLampOff() {
        if (const std::optional<double> wait = lamp_->Resume()) {
            wait_ = *wait;
            return Row::ContinueLampOff;
        }
        return Row::Logout;
    }
    Row Logout();
    Row WriteLoggedOut() {
        reached_ = RowResult::Done;
        log_.WriteLogLine(u"          Logged user out of the notifier table.");
        return Row::AdvanceBar;
    }
    Row FirstResync();
    Row MarkResyncFailed() {
        resyncFailed_ = true;
        return Row::Pause;
    }
    // The 0.2 s is this subscriber's: the run gives the time to the others.
    Row Pause() {
        wait_ = kResyncPauseSeconds;
        return Row::SecondResync;
    }
    Row SecondResync();
    Row CheckResyncsPassed() { return resyncFailed_ ? Row::AdvanceBar : Row::WriteResynced; }
    Row WriteResynced() {
        reached_ = RowResult::Done;
        log_.WriteLogLine(u"         Resynced user OK.");
        return Row::AdvanceBar;
    }
    // Every row ends here; a ticked one is counted and reported once its
    // result is known.
    Row AdvanceBar() { return Row::Done; }

    // The run's one handler, for this row. 0x8004010F passes silently;
    // 0x8004200C looks the subscriber up by the row's alias instead (unless
    // the failed call was already made on what the alias found); anything
    // else is written. An error raised here cannot be reported anywhere and
    // is dropped: afterwards the subscriber is a found object or none.
    Handled Handle(const AppError& e, bool mayFindAgain = true) {
        if (e.Number() == kErrPropertyNotFound) return Handled::Passed;
        if (e.Number() == kErrObjectNotFound && mayFindAgain) {
            subscriber_ = FindByAlias();
            return subscriber_.IsNone() ? Handled::NotFoundAgain : Handled::FoundAgain;
        }
        if (!failure_) failure_ = e;
        try {
            log_.WriteErrorLine(FailureLine(e));
        } catch (const std::exception&) {
        }
        return Handled::Written;
    }
    Subscriber FindByAlias();
    const GridModel& Grid() const;

    BulkRun& run_;
    const int row_;
    Row at_ = Row::ReadTick;
    std::optional<double> wait_;  // set by a step that waits, taken by Resume
    double dueAt_ = 0;
    RowLog log_;
    Text alias_;
    Text idText_;
    Variant id_;
    Subscriber subscriber_;
    std::optional<LampOffRequest> lamp_;
    // The row's outcome, as its steps reach it.
    bool processed_ = false;
    bool lampForced_ = false;
    bool resyncFailed_ = false;  // a resync of the row failed: its success line is withheld
    RowResult reached_ = RowResult::None;
    std::optional<AppError> failure_;
};

class BulkRun {
public:
    BulkRun(RunOptions options, const RunServices& s, const RunTexts& texts,
            std::span<const RunStep<RowWork, Row>> rowSteps, Row afterSubscriberCheck)
        : options_(options), s_(s), texts_(texts), rowSteps_(rowSteps), afterSubscriberCheck_(afterSubscriberCheck) {
        summary_.kind = texts.kind;
        options_.subscribersInFlight =
            std::clamp(options_.subscribersInFlight, kMinSubscribersInFlight, kMaxSubscribersInFlight);
    }

    RunOutcome Run();

    const RunOptions& Options() const { return options_; }
    const RunServices& Services() const { return s_; }
    const RunTexts& Texts() const { return texts_; }
    std::span<const RunStep<RowWork, Row>> RowStepTable() const { return rowSteps_; }
    Row AfterSubscriberCheck() const { return afterSubscriberCheck_; }

    // The directory's root, asked of the session once a run rather than for
    // every row; an ask that fails is made again by the next lookup.
    const DirectoryRoot& Root() {
        if (!root_) root_.emplace(Invoke(s_.session, u"Root").AsObject());
        return *root_;
    }

private:
    void RunRows(int lastRow);
    void Go(RowWork& row);
    void Settle();
    // The rows still between their first and last call.
    int Unfinished() const {
        return static_cast<int>(std::count_if(flight_.begin(), flight_.end(), [](const auto& r) { return !r->Done(); }));
    }
    void RecordRowResult(const RowWork& row);
    void Count(RowResult kind) {
        switch (kind) {
            case RowResult::NotFound: ++summary_.notFound; break;
            case RowResult::NotSubscriber: ++summary_.skipped; break;
            case RowResult::Failed: ++summary_.failed; break;
            default: ++summary_.done; break;
        }
    }

    // A step of the run's frame: on failure the handler's line is written
    // (but for the two numbers the row handler takes silently) and the run
    // goes on with the next one.
    template <class Step>
    void Attempt(Step step) {
        try {
            step();
        } catch (const std::exception& e) {
            const AppError error = AsAppError(e);
            if (error.Number() == kErrPropertyNotFound || error.Number() == kErrObjectNotFound) return;
            try {
                s_.log.WriteErrorLine(FailureLine(error));
            } catch (const std::exception&) {
            }
        }
    }

    RunOptions options_;
    const RunServices& s_;
    const RunTexts& texts_;
    std::span<const RunStep<RowWork, Row>> rowSteps_;
    Row afterSubscriberCheck_;
    std::optional<DirectoryRoot> root_;
    // The rows in flight, in grid order: those waiting between two steps,
    // and those done whose lines and result wait for a row above them.
    std::deque<std::unique_ptr<RowWork>> flight_;
    WorkSummary summary_;
    // Progress: the ticked rows and those reported so far.
    int64_t ticked_ = 0;
    int64_t reported_ = 0;
};

RowWork::RowWork(BulkRun& run, int row, bool first) : run_(run), row_(row), log_(run.Services().log, first) {}

const GridModel& RowWork::Grid() const { return run_.Services().grid; }

void RowWork::Resume() {
    at_ = RunStepsUntilWait<RowWork, Row>(*this, run_.RowStepTable(), at_, Row::Done);
    if (wait_) {
        dueAt_ = run_.Services().clock.MonotonicSeconds() + *wait_;
        wait_.reset();
    }
}

Row RowWork::ReadTick() { return Grid().Ticked(row_) ? Row::ReadAlias : Row::AdvanceBar; }
Row RowWork::WriteAttempt() {
    log_.WriteLogLine(run_.Texts().attempt + alias_ + u" and ObjectID=" + idText_);
    return Row::ConvertObjectId;
}
Row RowWork::ConvertObjectId() {
    id_ = ObjectIdFromText(idText_, run_.Services().codePage, log_);
    return Row::ClearSubscriber;
}
Row RowWork::LookUpById() {
    subscriber_ = Subscriber(run_.Root().ObjectById(id_));
    return Row::CheckFound;
}
Row RowWork::CheckType() {
    return subscriber_.Get(tag::ObjectType).AsInt32() != tag::kObjectTypeSubscriber ? Row::WriteNotSubscriber
                                                                                     : run_.AfterSubscriberCheck();
}
Row RowWork::CheckLampBox() { return run_.Options().lampsOff ? Row::ForceLampOff : Row::Logout; }
Row RowWork::ForceLampOff() {
    lampForced_ = true;
    lamp_.emplace(subscriber_, run_.Services().notifier, log_);
    return ContinueLampOff();
}
Row RowWork::Logout() {
    Invoke(run_.Services().notifier, u"Logout", {Variant(subscriber_.Ref())});
    return Row::WriteLoggedOut;
}
Row RowWork::FirstResync() {
    Invoke(run_.Services().notifier, u"Resync", {Variant(subscriber_.Ref())});
    return Row::Pause;
}
Row RowWork::SecondResync() {
    Invoke(run_.Services().notifier, u"Resync", {Variant(subscriber_.Ref())});
    return Row::CheckResyncsPassed;
}

Subscriber RowWork::FindByAlias() {
    try {
        const SearchResult found(Invoke(run_.Root().Subscribers(), u"FindByAlias", {Variant(alias_)}).AsObject());
        if (found.Count() == 1) return Subscriber(found.First());
    } catch (const std::exception&) {
    }
    return Subscriber();
}

// What the row's steps came to, for its Result cell. A row that wrote a
// problem line failed, even where its steps went on to the end.
RowResult RowWork::ResultKind() const {
    if (reached_ == RowResult::NotFound || reached_ == RowResult::NotSubscriber) return reached_;
    if (failure_ || log_.Problems() > 0) return RowResult::Failed;
    return lampForced_ ? RowResult::DoneLampOff : RowResult::Done;
}

// A failed row's number and description: the first failing call's, or
// else the problem line the row wrote last.
ResultDetail RowWork::Detail() const {
    if (ResultKind() != RowResult::Failed) return {};
    if (failure_) return {failure_->Number(), failure_->Description()};
    return {std::nullopt, ProblemOf(log_.LastProblem())};
}

// The rows' "failed step -> continues with" rules. A failed test continues
// with the branch taken when the test holds; every other step with the next,
// but the notifier's calls: a success line follows only calls that passed.
// A call whose object went away is made once more on the subscriber its
// alias finds; where the alias finds none the row ends as not found.
// Columns: step, action, after a written failure, after a passed one, after
// finding the subscriber again, after finding none, the call's last try.
// Both runs share the head (finding the row's subscriber) and the tail;
// a subscriber found goes on with the first of the run's own calls.
struct RowSteps {
    using Step = RunStep<RowWork, Row>;

    static constexpr Step kHead[] = {
        {Row::ReadTick, &RowWork::ReadTick, Row::ReadAlias},  // processed as ticked
        {Row::ReadAlias, &RowWork::ReadAlias, Row::ReadObjectIdText},
        {Row::ReadObjectIdText, &RowWork::ReadObjectIdText, Row::WriteAttempt},
        {Row::WriteAttempt, &RowWork::WriteAttempt, Row::ConvertObjectId},
        {Row::ConvertObjectId, &RowWork::ConvertObjectId, Row::ClearSubscriber},
        {Row::ClearSubscriber, &RowWork::ClearSubscriber, Row::LookUpById},
        {Row::LookUpById, &RowWork::LookUpById, Row::CheckFound},  // with what the handler found by alias
        {Row::CheckFound, &RowWork::CheckFound, Row::WriteNoObject},
        {Row::WriteNoObject, &RowWork::WriteNoObject, Row::AdvanceBar},
        {Row::CheckType, &RowWork::CheckType, Row::WriteNotSubscriber},
        {Row::WriteNotSubscriber, &RowWork::WriteNotSubscriber, Row::AdvanceBar},
    };

    static constexpr Step kLogoutCalls[] = {
        {Row::CheckLampBox, &RowWork::CheckLampBox, Row::ForceLampOff},
        {Row::ForceLampOff, &RowWork::ForceLampOff, Row::Logout},
        {Row::ContinueLampOff, &RowWork::ContinueLampOff, Row::Logout},
        {Row::Logout, &RowWork::Logout, Row::AdvanceBar, Row::WriteLoggedOut, Row::LogoutAgain, Row::WriteNoObject},
        {Row::LogoutAgain, &RowWork::Logout, Row::AdvanceBar, Row::WriteLoggedOut, Row::AdvanceBar, Row::AdvanceBar,
         true},
        {Row::WriteLoggedOut, &RowWork::WriteLoggedOut, Row::AdvanceBar},
    };

    static constexpr Step kResyncCalls[] = {
        {Row::FirstResync, &RowWork::FirstResync, Row::MarkResyncFailed, Row::Pause, Row::FirstResyncAgain,
         Row::WriteNoObject},
        {Row::FirstResyncAgain, &RowWork::FirstResync, Row::MarkResyncFailed, Row::Pause, Row::MarkResyncFailed,
         Row::MarkResyncFailed, true},
        {Row::MarkResyncFailed, &RowWork::MarkResyncFailed, Row::Pause},
        {Row::Pause, &RowWork::Pause, Row::SecondResync},
        {Row::SecondResync, &RowWork::SecondResync, Row::AdvanceBar, Row::CheckResyncsPassed, Row::SecondResyncAgain,
         Row::WriteNoObject},
        {Row::SecondResyncAgain, &RowWork::SecondResync, Row::AdvanceBar, Row::CheckResyncsPassed, Row::AdvanceBar,
         Row::AdvanceBar, true},
        {Row::CheckResyncsPassed, &RowWork::CheckResyncsPassed, Row::WriteResynced},
        {Row::WriteResynced, &RowWork::WriteResynced, Row::AdvanceBar},
    };

    static constexpr Step kTail[] = {
        {Row::AdvanceBar, &RowWork::AdvanceBar, Row::Done},
    };

    static constexpr auto kLogout = JoinSteps(kHead, kLogoutCalls, kTail);
    static constexpr auto kResync = JoinSteps(kHead, kResyncCalls, kTail);
};

static_assert(NamesOnlyItsSteps<RowWork, Row>(RowSteps::kLogout, Row::Done));
static_assert(NamesOnlyItsSteps<RowWork, Row>(RowSteps::kResync, Row::Done));

// The rows on the one thread, up to subscribersInFlight of them between
// their first and last call at once. A row runs until it waits or is done;
// then a row whose wait is over goes on, else the next row begins (the user
// may stop the run before it), else the window has the time until the
// first wait is over. With one in flight this is one row after the other,
// each waiting in full before the next begins.
void BulkRun::RunRows(int lastRow) {
    const int most = options_.subscribersInFlight;
    int next = 1;
    bool stopped = false;
    for (;;) {
        RowWork* due = nullptr;
        double now = 0;
        if (Unfinished() > 0) {
            now = s_.clock.MonotonicSeconds();
            for (const auto& r : flight_)
                if (!r->Done() && r->DueAt() <= now && (!due || r->DueAt() < due->DueAt())) due = r.get();
        }
        if (due) {
            Attempt([&] { s_.log.Pacing().YieldWhenDue(); });
            Go(*due);
            continue;
        }
        if (!stopped && next <= lastRow && Unfinished() < most) {
            bool stop = false;
            Attempt([&] { s_.log.YieldBeforeNextStep(); });
            Attempt([&] { stop = s_.progress.StopRequested(); });
            if (stop) {
                stopped = true;
                summary_.stopped = true;
                summary_.notReached = s_.grid.TickedFrom(next);
                continue;
            }
            flight_.push_back(std::make_unique<RowWork>(*this, next++, flight_.empty()));
            Go(*flight_.back());
            continue;
        }
        if (flight_.empty()) break;
        // Every row in flight waits: the window has the time.
        double dueFirst = flight_.front()->DueAt();
        for (const auto& r : flight_)
            if (!r->Done()) dueFirst = std::min(dueFirst, r->DueAt());
        Attempt([&] { s_.log.Pacing().Rest(now, dueFirst); });
    }
    if (stopped) {
        Attempt([&] {
            s_.log.WriteLogLine(u"Stopped by the user after " + ToDecimal(next - 1) + u" of " + ToDecimal(lastRow) +
                                u" rows.");
        });
    }
}

void BulkRun::Go(RowWork& row) {
    row.Resume();
    if (row.Done()) Settle();
}

// The rows done at the head of the flight leave it in grid order, their
// lines written and their results told; the next row writes its own lines
// from then on.
void BulkRun::Settle() {
    while (!flight_.empty() && flight_.front()->Done()) {
        const std::unique_ptr<RowWork> row = std::move(flight_.front());
        flight_.pop_front();
        row->BecomeFirst();
        RecordRowResult(*row);
    }
    if (!flight_.empty()) flight_.front()->BecomeFirst();
}

void BulkRun::RecordRowResult(const RowWork& row) {
    if (!row.Processed()) return;  // an unticked row keeps an empty result
    const RowResult kind = row.ResultKind();
    Count(kind);
    Attempt([&] { s_.results.SetResult(row.Number(), kind, row.Detail()); });
    ++reported_;
    const int64_t inFlight = options_.subscribersInFlight > 1 ? Unfinished() : 0;
    Attempt([&] {
        s_.progress.Step({.done = reported_,
                          .total = std::max(ticked_, reported_),
                          .failures = summary_.Unsuccessful(),
                          .item = row.Alias(),
                          .inFlight = inFlight});
    });
}

RunOutcome BulkRun::Run() {
    RunOutcome outcome;
    outcome.kind = texts_.kind;
    const int lastRow = s_.grid.RowCount();
    if (lastRow == 0) {
        outcome.refusal = RunRefusal::NoRows;
        return outcome;
    }
    // A run whose log cannot be opened would act on subscribers and leave no
    // record of it: it does not start.
    if (const std::optional<AppError> failure = s_.log.OpenRunLog()) {
        outcome.refusal = RunRefusal::LogNotOpened;
        outcome.logFailure = failure->Description();
        return outcome;
    }
    summary_.started = true;
    double startedAt = 0;
    Attempt([&] { startedAt = s_.clock.MonotonicSeconds(); });
    Attempt([&] { s_.results.ClearResults(); });
    Attempt([&] { s_.log.WriteLogLine(texts_.start + s_.clock.NowGeneralDateTime()); });

    // Progress counts the ticked rows, as the row steps take them.
    ticked_ = s_.grid.TickedCount();
    Attempt([&] { s_.progress.Begin(texts_.kind, ticked_); });
    RunRows(lastRow);
    Attempt([&] { summary_.seconds = s_.clock.MonotonicSeconds() - startedAt; });
    Attempt([&] { s_.progress.End(summary_); });
    Attempt([&] { s_.results.ResultsComplete(); });

    Attempt([&] {
        s_.log.WriteLogLine((texts_.breakBeforeComplete ? Text(u"\r\n") : Text()) + texts_.complete +
                            s_.clock.NowGeneralDateTime() + u"\r\n");
    });
    Attempt([&] { s_.log.CloseRunLog(); });
    summary_.problems = s_.log.ErrorCount();
    summary_.lostLines = s_.log.LostLines();
    outcome.summary = summary_;
    return outcome;
}

}  // namespace

RunOutcome RunLogout(RunOptions options, const RunServices& services) {
    return BulkRun(options, services, kLogoutTexts, RowSteps::kLogout, RowSteps::kLogoutCalls[0].id).Run();
}

RunOutcome RunResync(RunOptions options, const RunServices& services) {
    options.lampsOff = false;
    return BulkRun(options, services, kResyncTexts, RowSteps::kResync, RowSteps::kResyncCalls[0].id).Run();
}

RunOutcome RunResync(const RunServices& services) { return RunResync(RunOptions{}, services); }

}  // namespace fw
