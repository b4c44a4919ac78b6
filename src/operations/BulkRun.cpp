#include "operations/BulkRun.h"

#include <algorithm>
#include <functional>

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

class BulkRun {
public:
    BulkRun(RunOptions options, const RunServices& s, const RunTexts& texts,
            std::span<const RunStep<BulkRun, Row>> rowSteps, Row afterSubscriberCheck)
        : options_(options), s_(s), texts_(texts), rowSteps_(rowSteps), afterSubscriberCheck_(afterSubscriberCheck) {
        summary_.kind = texts.kind;
    }

    RunOutcome Run();
    Handled OnStepFailed(const RunStep<BulkRun, Row>& step, const AppError& e) {
        return Handle(e, !step.lastTry);
    }

private:
    friend struct RowSteps;

    // Row steps: each does its work and names the next one.
    Row ReadTick() {
        return s_.grid.Ticked(row_) ? Row::ReadAlias : Row::AdvanceBar;
    }
    Row ReadAlias() {
        processed_ = true;  // a tick that cannot be read counts as ticked
        alias_ = s_.grid.Cell(row_, kAliasCol);
        return Row::ReadObjectIdText;
    }
    Row ReadObjectIdText() {
        idText_ = s_.grid.Cell(row_, kObjectIdCol);
        return Row::WriteAttempt;
    }
    Row WriteAttempt() {
        s_.log.WriteLogLine(texts_.attempt + alias_ + u" and ObjectID=" + idText_);
        return Row::ConvertObjectId;
    }
    Row ConvertObjectId() {
        id_ = ObjectIdFromText(idText_, s_.codePage, s_.log);
        return Row::ClearSubscriber;
    }
    Row ClearSubscriber() {
        subscriber_ = Subscriber();
        return Row::LookUpById;
    }
    Row LookUpById() {
        subscriber_ = Subscriber(Root().ObjectById(id_));
        return Row::CheckFound;
    }
    Row CheckFound() { return subscriber_.IsNone() ? Row::WriteNoObject : Row::CheckType; }
    Row WriteNoObject() {
        reached_ = RowResult::NotFound;
        s_.log.WriteErrorLine(u"(error) No object returned from search for this object.  Skipping user and moving on.");
        return Row::AdvanceBar;
    }
    Row CheckType() {
        return subscriber_.Get(tag::ObjectType).AsInt32() != tag::kObjectTypeSubscriber ? Row::WriteNotSubscriber
                                                                                         : afterSubscriberCheck_;
    }
    Row WriteNotSubscriber() {
        reached_ = RowResult::NotSubscriber;
        s_.log.WriteErrorLine(u"(error) Object returned is not a subscriber.  Skipping user and moving on...");
        return Row::AdvanceBar;
    }
    Row CheckLampBox() { return options_.lampsOff ? Row::ForceLampOff : Row::Logout; }
    Row ForceLampOff() {
        lampForced_ = true;
        TurnLampOffForUser(subscriber_, s_.notifier, s_.log);
        return Row::Logout;
    }
    Row Logout() {
        Invoke(s_.notifier, u"Logout", {Variant(subscriber_.Ref())});
        return Row::WriteLoggedOut;
    }
    Row WriteLoggedOut() {
        reached_ = RowResult::Done;
        s_.log.WriteLogLine(u"          Logged user out of the notifier table.");
        return Row::AdvanceBar;
    }
    Row FirstResync() {
        Invoke(s_.notifier, u"Resync", {Variant(subscriber_.Ref())});
        return Row::Pause;
    }
    Row MarkResyncFailed() {
        resyncFailed_ = true;
        return Row::Pause;
    }
    Row Pause() {
        s_.log.WaitSeconds(kResyncPauseSeconds);
        return Row::SecondResync;
    }
    Row SecondResync() {
        Invoke(s_.notifier, u"Resync", {Variant(subscriber_.Ref())});
        return Row::CheckResyncsPassed;
    }
    Row CheckResyncsPassed() { return resyncFailed_ ? Row::AdvanceBar : Row::WriteResynced; }
    Row WriteResynced() {
        reached_ = RowResult::Done;
        s_.log.WriteLogLine(u"         Resynced user OK.");
        return Row::AdvanceBar;
    }
    // Every row ends here; a ticked one is counted and reported once its
    // result is known (RecordRowResult).
    Row AdvanceBar() { return Row::Done; }

    // The directory's root, asked of the session once a run rather than for
    // every row; an ask that fails is made again by the next lookup.
    const DirectoryRoot& Root() {
        if (!root_) root_.emplace(Invoke(s_.session, u"Root").AsObject());
        return *root_;
    }

    // The run's one handler. 0x8004010F passes silently; 0x8004200C looks
    // the subscriber up by the row's alias instead (unless the failed call
    // was already made on what the alias found); anything else is written.
    // An error raised here cannot be reported anywhere and is dropped:
    // afterwards the subscriber is a found object or none.
    Handled Handle(const AppError& e, bool mayFindAgain = true) {
        if (e.Number() == kErrPropertyNotFound) return Handled::Passed;
        if (e.Number() == kErrObjectNotFound && mayFindAgain) {
            subscriber_ = FindByAlias();
            return subscriber_.IsNone() ? Handled::NotFoundAgain : Handled::FoundAgain;
        }
        if (inRow_ && !rowFailure_) rowFailure_ = e;
        Report(u"(error) In log out users routine.  Error number=" + ToDecimal(e.Number()) +
               u" Description=" + e.Description());
        return Handled::Written;
    }

    void BeginRow() {
        inRow_ = true;
        processed_ = false;
        lampForced_ = false;
        resyncFailed_ = false;
        reached_ = RowResult::None;
        rowFailure_.reset();
        errorsBefore_ = s_.log.ErrorCount();
    }

    // What the row's steps came to, for its Result cell. A row that added to
    // the run's error count failed, even where its steps went on to the end.
    void RecordRowResult() {
        inRow_ = false;
        if (!processed_) return;  // an unticked row keeps an empty result
        const RowResult kind = RowResultKind();
        Count(kind);
        Attempt([&] { s_.results.SetResult(row_, kind, RowResultDetail()); });
        ++reported_;
        Attempt([&] {
            s_.progress.Step({.done = reported_,
                          .total = std::max(ticked_, reported_),
                          .failures = summary_.Unsuccessful(),
                          .item = alias_});
        });
    }

    void Count(RowResult kind) {
        switch (kind) {
            case RowResult::NotFound: ++summary_.notFound; break;
            case RowResult::NotSubscriber: ++summary_.skipped; break;
            case RowResult::Failed: ++summary_.failed; break;
            default: ++summary_.done; break;
        }
    }

    RowResult RowResultKind() const {
        if (reached_ == RowResult::NotFound || reached_ == RowResult::NotSubscriber) return reached_;
        if (rowFailure_ || s_.log.ErrorCount() > errorsBefore_) return RowResult::Failed;
        return lampForced_ ? RowResult::DoneLampOff : RowResult::Done;
    }

    // A failed row's number and description: the first failing call's, or
    // else the problem line the row added to the log.
    ResultDetail RowResultDetail() const {
        if (RowResultKind() != RowResult::Failed) return {};
        if (rowFailure_) return {rowFailure_->Number(), rowFailure_->Description()};
        return {std::nullopt, ProblemOf(s_.log.LastProblemLine())};
    }

    // A problem line of the log without its marker.
    static Text ProblemOf(TextView line) {
        const size_t at = FoldCase(line).find(FoldCase(kErrorMarker));
        if (at != TextView::npos) line.remove_prefix(at + std::size(kErrorMarker) - 1);
        return TrimBlanks(line);
    }

    Subscriber FindByAlias() {
        try {
            const SearchResult found(
                Invoke(Root().Subscribers(), u"FindByAlias", {Variant(alias_)}).AsObject());
            if (found.Count() == 1) return Subscriber(found.First());
        } catch (const std::exception&) {
        }
        return Subscriber();
    }

    void Report(const Text& line) {
        try {
            s_.log.WriteErrorLine(line);
        } catch (const std::exception&) {
        }
    }

    // A step of the run's frame: on failure the handler runs and the run
    // goes on with the next one.
    void Attempt(const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception& e) {
            Handle(AsAppError(e));
        }
    }

    const RunOptions options_;
    const RunServices& s_;
    const RunTexts& texts_;
    std::span<const RunStep<BulkRun, Row>> rowSteps_;
    Row afterSubscriberCheck_;
    int row_ = 0;
    Text alias_;
    Text idText_;
    Variant id_;
    Subscriber subscriber_;
    // The current row's outcome, as its steps reach it.
    bool inRow_ = false;
    bool processed_ = false;
    bool lampForced_ = false;
    bool resyncFailed_ = false;  // a resync of the row failed: its success line is withheld
    RowResult reached_ = RowResult::None;
    std::optional<AppError> rowFailure_;
    std::optional<DirectoryRoot> root_;
    int64_t errorsBefore_ = 0;
    WorkSummary summary_;
    // Progress: the ticked rows and those reported so far.
    int64_t ticked_ = 0;
    int64_t reported_ = 0;
};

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
    using Step = RunStep<BulkRun, Row>;

    static constexpr Step kHead[] = {
        {Row::ReadTick, &BulkRun::ReadTick, Row::ReadAlias},  // processed as ticked
        {Row::ReadAlias, &BulkRun::ReadAlias, Row::ReadObjectIdText},
        {Row::ReadObjectIdText, &BulkRun::ReadObjectIdText, Row::WriteAttempt},
        {Row::WriteAttempt, &BulkRun::WriteAttempt, Row::ConvertObjectId},
        {Row::ConvertObjectId, &BulkRun::ConvertObjectId, Row::ClearSubscriber},
        {Row::ClearSubscriber, &BulkRun::ClearSubscriber, Row::LookUpById},
        {Row::LookUpById, &BulkRun::LookUpById, Row::CheckFound},  // with what the handler found by alias
        {Row::CheckFound, &BulkRun::CheckFound, Row::WriteNoObject},
        {Row::WriteNoObject, &BulkRun::WriteNoObject, Row::AdvanceBar},
        {Row::CheckType, &BulkRun::CheckType, Row::WriteNotSubscriber},
        {Row::WriteNotSubscriber, &BulkRun::WriteNotSubscriber, Row::AdvanceBar},
    };

    static constexpr Step kLogoutCalls[] = {
        {Row::CheckLampBox, &BulkRun::CheckLampBox, Row::ForceLampOff},
        {Row::ForceLampOff, &BulkRun::ForceLampOff, Row::Logout},
        {Row::Logout, &BulkRun::Logout, Row::AdvanceBar, Row::WriteLoggedOut, Row::LogoutAgain, Row::WriteNoObject},
        {Row::LogoutAgain, &BulkRun::Logout, Row::AdvanceBar, Row::WriteLoggedOut, Row::AdvanceBar, Row::AdvanceBar,
         true},
        {Row::WriteLoggedOut, &BulkRun::WriteLoggedOut, Row::AdvanceBar},
    };

    static constexpr Step kResyncCalls[] = {
        {Row::FirstResync, &BulkRun::FirstResync, Row::MarkResyncFailed, Row::Pause, Row::FirstResyncAgain,
         Row::WriteNoObject},
        {Row::FirstResyncAgain, &BulkRun::FirstResync, Row::MarkResyncFailed, Row::Pause, Row::MarkResyncFailed,
         Row::MarkResyncFailed, true},
        {Row::MarkResyncFailed, &BulkRun::MarkResyncFailed, Row::Pause},
        {Row::Pause, &BulkRun::Pause, Row::SecondResync},
        {Row::SecondResync, &BulkRun::SecondResync, Row::AdvanceBar, Row::CheckResyncsPassed, Row::SecondResyncAgain,
         Row::WriteNoObject},
        {Row::SecondResyncAgain, &BulkRun::SecondResync, Row::AdvanceBar, Row::CheckResyncsPassed, Row::AdvanceBar,
         Row::AdvanceBar, true},
        {Row::CheckResyncsPassed, &BulkRun::CheckResyncsPassed, Row::WriteResynced},
        {Row::WriteResynced, &BulkRun::WriteResynced, Row::AdvanceBar},
    };

    static constexpr Step kTail[] = {
        {Row::AdvanceBar, &BulkRun::AdvanceBar, Row::Done},
    };

    static constexpr auto kLogout = JoinSteps(kHead, kLogoutCalls, kTail);
    static constexpr auto kResync = JoinSteps(kHead, kResyncCalls, kTail);
};

static_assert(NamesOnlyItsSteps<BulkRun, Row>(RowSteps::kLogout, Row::Done));
static_assert(NamesOnlyItsSteps<BulkRun, Row>(RowSteps::kResync, Row::Done));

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
    for (row_ = 1; row_ <= lastRow; ++row_) {
        bool stop = false;
        Attempt([&] { s_.log.YieldBeforeNextStep(); });
        Attempt([&] { stop = s_.progress.StopRequested(); });
        if (stop) {
            summary_.stopped = true;
            summary_.notReached = s_.grid.TickedFrom(row_);
            Attempt([&] {
                s_.log.WriteLogLine(u"Stopped by the user after " + ToDecimal(row_ - 1) + u" of " +
                                    ToDecimal(lastRow) + u" rows.");
            });
            break;
        }
        BeginRow();
        RunSteps<BulkRun, Row>(*this, rowSteps_, Row::ReadTick, Row::Done);
        RecordRowResult();
    }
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

RunOutcome RunResync(const RunServices& services) {
    return BulkRun(RunOptions{}, services, kResyncTexts, RowSteps::kResync, RowSteps::kResyncCalls[0].id).Run();
}

}  // namespace fw
