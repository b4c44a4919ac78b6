/*
 * Carries out the lamp-off request as a chain of small steps, each naming its successor. The early
 * steps find the device and the lamp string and keep them in members, which the later steps write
 * to, commit and log. Resume enters the chain where the last call left it; OnStepFailed turns a
 * raised error into a log line or lets it pass, and the table then says where to go on.
 * TurnLampOffForUser drives a request to its end in one call.
 */
#include "operations/LampOff.h"

#include <utility>

#include "core/PropertyTags.h"

namespace fw {
namespace {

// Shorter strings end the request before anything is sent: "7" is skipped, "70" goes on.
constexpr size_t kMinLampStringChars = 2;
constexpr double kLampOffWaitSeconds = 0.5;
constexpr int16_t kRequestStateBefore = 0;
constexpr int16_t kRequestStateAfter = 2;
constexpr int16_t kLampFlagOn = 1;  // the boolean travels as a 16-bit 1, as the device expects

}  // namespace

// WriteAttempt must keep the value 0, because at_ starts value-initialized. End has no row in the
// table; reaching it stops the runner.
enum class LampOffRequest::Lamp {
    WriteAttempt,  // first: where a request begins
    GetDevice,
    ClearLampString,
    ReadLampString,
    CheckOwnExtension,
    ReadOwnExtension,
    CheckLength,
    WriteSkipping,
    Logout,
    SetRequestState,
    SetLampFlag,
    Commit,
    Refresh,
    WriteQueueing,  // this step and the next have their own handler
    QueueResync,
    WriteQueued,
    Wait,
    SetRequestStateAgain,
    CommitAgain,
    RefreshAgain,
    End,
};

using Lamp = LampOffRequest::Lamp;

Lamp LampOffRequest::WriteAttempt() {
    log_.WriteLogLine(u"          Attempting to turn off lamp for this user.");
    return Lamp::GetDevice;
}
Lamp LampOffRequest::GetDevice() {
    const ObjectRef devices = Invoke(subscriber_.MessageWaiting(), u"Devices").AsObject();
    device_ = Invoke(devices, u"Item").AsObject();
    return Lamp::ClearLampString;
}
Lamp LampOffRequest::ClearLampString() {
    // Emptied first so that a failed read leaves no characters: the empty string is not "x", fails
    // the length test with 0 < 2, and the request is skipped.
    lampString_.clear();
    return Lamp::ReadLampString;
}
Lamp LampOffRequest::ReadLampString() {
    lampString_ = Invoke(device_, u"Get", {Variant(tag::LampDialString)}).AsText();
    return Lamp::CheckOwnExtension;
}
Lamp LampOffRequest::CheckOwnExtension() {
    // A lamp string of "x" or "X" is a placeholder, replaced by the extension of the subscriber's
    // own call handler.
    return EqualsNoCase(lampString_, u"x") ? Lamp::ReadOwnExtension : Lamp::CheckLength;
}
Lamp LampOffRequest::ReadOwnExtension() {
    // If this raises, the assignment does not happen and the string is still the single "x", which
    // CheckLength then sends to WriteSkipping.
    lampString_ = subscriber_.GetCallHandler().Get(tag::Extension).AsText();
    return Lamp::CheckLength;
}
Lamp LampOffRequest::CheckLength() {
    return lampString_.size() < kMinLampStringChars ? Lamp::WriteSkipping : Lamp::Logout;
}
Lamp LampOffRequest::WriteSkipping() {
    log_.WriteErrorLine(u"(error) Skipping MWI off command.  MWI string=" + lampString_);
    // Ends the request before the notifier is called or the device written.
    return Lamp::End;
}
Lamp LampOffRequest::Logout() {
    Invoke(notifier_, u"Logout", {Variant(subscriber_.Ref())});
    return Lamp::SetRequestState;
}
Lamp LampOffRequest::SetRequestState() {
    Set(tag::LampRequestState, kRequestStateBefore);
    return Lamp::SetLampFlag;
}
Lamp LampOffRequest::SetLampFlag() {
    Set(tag::LampFlag, kLampFlagOn);
    return Lamp::Commit;
}
Lamp LampOffRequest::Commit() {
    CommitDevice();
    return Lamp::Refresh;
}
Lamp LampOffRequest::Refresh() {
    RefreshSubscriber();
    return Lamp::WriteQueueing;
}
Lamp LampOffRequest::WriteQueueing() {
    log_.WriteLogLine(u"          attempting to queue MWI off request for this user using MWI string=" + lampString_);
    return Lamp::QueueResync;
}
Lamp LampOffRequest::QueueResync() {
    Invoke(notifier_, u"Resync", {Variant(subscriber_.Ref())});
    return Lamp::WriteQueued;
}
Lamp LampOffRequest::WriteQueued() {
    log_.WriteLogLine(u"          MWI off request queued.");
    return Lamp::Wait;
}
// The half second is the device's, not the run's: the request only says
// how long it must wait, and its caller gives the time to whom it likes.
Lamp LampOffRequest::Wait() {
    // A set wait_ makes Waits() true, so the runner stops after this step with
    // SetRequestStateAgain already stored as the place to go on.
    wait_ = kLampOffWaitSeconds;
    return Lamp::SetRequestStateAgain;
}
Lamp LampOffRequest::SetRequestStateAgain() {
    // Only the request state is written the second time, 2 in place of 0; the lamp flag is left as
    // first set.
    Set(tag::LampRequestState, kRequestStateAfter);
    return Lamp::CommitAgain;
}
Lamp LampOffRequest::CommitAgain() {
    CommitDevice();
    return Lamp::RefreshAgain;
}
Lamp LampOffRequest::RefreshAgain() {
    RefreshSubscriber();
    return Lamp::End;
}

void LampOffRequest::Set(int32_t tag, int16_t value) { Invoke(device_, u"Set", {Variant(tag), Variant(value)}); }
void LampOffRequest::CommitDevice() {
    // The call below goes straight through the pointer, so a device that GetDevice failed to find
    // must be turned into an ordinary error here. The handler logs it and the chain goes on.
    if (!device_) throw AppError(kErrObjectNotSet);
    Arg output{output_, true};
    result_ = device_->Call(u"Commit", CallKind::Get, std::span<Arg>(&output, 1));
    // Taken back only after a call that succeeded; when Commit raises, output_ keeps its earlier
    // value.
    output_ = output.value;
}
void LampOffRequest::RefreshSubscriber() {
    // Starts from an empty value, so that what Commit left in output_ is not handed to the
    // refresh.
    output_ = Variant();
    result_ = subscriber_.Refresh(output_);
}

// Errors raised while reporting one cannot be reported anywhere.
void LampOffRequest::WriteError(TextView line) {
    try {
        log_.WriteErrorLine(line);
    } catch (const std::exception&) {
    }
}

// Every step goes on with the next one after a failure; a failed test takes
// the branch of the test holding. A request that could not be queued is not
// said to be queued; the wait and the second write still follow.
constexpr RunStep<LampOffRequest, Lamp> LampOffRequest::kSteps[] = {
    {Lamp::WriteAttempt, &LampOffRequest::WriteAttempt, Lamp::GetDevice},
    {Lamp::GetDevice, &LampOffRequest::GetDevice, Lamp::ClearLampString},
    {Lamp::ClearLampString, &LampOffRequest::ClearLampString, Lamp::ReadLampString},
    {Lamp::ReadLampString, &LampOffRequest::ReadLampString, Lamp::CheckOwnExtension},
    {Lamp::CheckOwnExtension, &LampOffRequest::CheckOwnExtension, Lamp::ReadOwnExtension},
    {Lamp::ReadOwnExtension, &LampOffRequest::ReadOwnExtension, Lamp::CheckLength},
    {Lamp::CheckLength, &LampOffRequest::CheckLength, Lamp::WriteSkipping},
    {Lamp::WriteSkipping, &LampOffRequest::WriteSkipping, Lamp::End},
    {Lamp::Logout, &LampOffRequest::Logout, Lamp::SetRequestState},
    {Lamp::SetRequestState, &LampOffRequest::SetRequestState, Lamp::SetLampFlag},
    {Lamp::SetLampFlag, &LampOffRequest::SetLampFlag, Lamp::Commit},
    {Lamp::Commit, &LampOffRequest::Commit, Lamp::Refresh},
    {Lamp::Refresh, &LampOffRequest::Refresh, Lamp::WriteQueueing},
    {Lamp::WriteQueueing, &LampOffRequest::WriteQueueing, Lamp::QueueResync},
    {Lamp::QueueResync, &LampOffRequest::QueueResync, Lamp::Wait},
    {Lamp::WriteQueued, &LampOffRequest::WriteQueued, Lamp::Wait},
    {Lamp::Wait, &LampOffRequest::Wait, Lamp::SetRequestStateAgain},
    {Lamp::SetRequestStateAgain, &LampOffRequest::SetRequestStateAgain, Lamp::CommitAgain},
    {Lamp::CommitAgain, &LampOffRequest::CommitAgain, Lamp::RefreshAgain},
    {Lamp::RefreshAgain, &LampOffRequest::RefreshAgain, Lamp::End},
};

std::optional<double> LampOffRequest::Resume() {
    // Checked inside a member because the table is private to the class.
    static_assert(NamesOnlyItsSteps<LampOffRequest, Lamp>(kSteps, Lamp::End));
    at_ = RunStepsUntilWait<LampOffRequest, Lamp>(*this, kSteps, at_, Lamp::End);
    // Hands the wait over and clears it in one go. Left set, it would make the next Resume stop
    // after a single step. Once at_ is End, further calls run nothing and give no wait.
    return std::exchange(wait_, std::nullopt);
}

Handled LampOffRequest::OnStepFailed(const RunStep<LampOffRequest, Lamp>& failed, const AppError& e) {
    // Failures of these two steps are logged with a fixed text, without number or description,
    // whatever the error was, a missing property included.
    if (failed.id == Lamp::WriteQueueing || failed.id == Lamp::QueueResync) {
        WriteError(u"(error) Failure turning off lamp for this user");
        return Handled::Written;
    }
    // A property without a value is no error for the other steps: nothing is logged. The table
    // names no separate continuation for it, so the chain goes on as after a logged failure.
    if (e.Number() == kErrPropertyNotFound) return Handled::Passed;
    WriteError(u"(error) In TurnMWIOffForUser routine.  Error number=" + ToDecimal(e.Number()) +
               u" Description=" + e.Description());
    return Handled::Written;
}

void TurnLampOffForUser(const Subscriber& subscriber, const ObjectRef& notifier, RunLog& log) {
    // The request keeps references to the notifier and the log, so both must outlive it. A full
    // request gives 0.5 on the first Resume and nothing on the second, so the loop waits once; a
    // skipped one does not wait.
    LampOffRequest request(subscriber, notifier, log);
    while (const std::optional<double> wait = request.Resume()) log.WaitSeconds(*wait);
}

}  // namespace fw
