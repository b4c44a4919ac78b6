#include "operations/LampOff.h"

#include "core/PropertyTags.h"
#include "operations/RunSteps.h"

namespace fw {
namespace {

constexpr size_t kMinLampStringChars = 2;
constexpr double kLampOffWaitSeconds = 0.5;
constexpr int16_t kRequestStateBefore = 0;
constexpr int16_t kRequestStateAfter = 2;
constexpr int16_t kLampFlagOn = 1;  // the boolean travels as a 16-bit 1, as the device expects

enum class Lamp {
    WriteAttempt,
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

class LampOff {
public:
    LampOff(const Subscriber& s, const ObjectRef& notifier, RunLog& log)
        : subscriber_(s), notifier_(notifier), log_(log) {}

    void Run();
    Handled OnStepFailed(const RunStep<LampOff, Lamp>& failed, const AppError& e);

private:
    Lamp WriteAttempt() {
        log_.WriteLogLine(u"          Attempting to turn off lamp for this user.");
        return Lamp::GetDevice;
    }
    Lamp GetDevice() {
        const ObjectRef devices = Invoke(subscriber_.MessageWaiting(), u"Devices").AsObject();
        device_ = Invoke(devices, u"Item").AsObject();
        return Lamp::ClearLampString;
    }
    Lamp ClearLampString() {
        lampString_.clear();
        return Lamp::ReadLampString;
    }
    Lamp ReadLampString() {
        lampString_ = Invoke(device_, u"Get", {Variant(tag::LampDialString)}).AsText();
        return Lamp::CheckOwnExtension;
    }
    Lamp CheckOwnExtension() { return EqualsNoCase(lampString_, u"x") ? Lamp::ReadOwnExtension : Lamp::CheckLength; }
    Lamp ReadOwnExtension() {
        lampString_ = subscriber_.GetCallHandler().Get(tag::Extension).AsText();
        return Lamp::CheckLength;
    }
    Lamp CheckLength() { return lampString_.size() < kMinLampStringChars ? Lamp::WriteSkipping : Lamp::Logout; }
    Lamp WriteSkipping() {
        log_.WriteErrorLine(u"(error) Skipping MWI off command.  MWI string=" + lampString_);
        return Lamp::End;
    }
    Lamp Logout() {
        Invoke(notifier_, u"Logout", {Variant(subscriber_.Ref())});
        return Lamp::SetRequestState;
    }
    Lamp SetRequestState() {
        Set(tag::LampRequestState, kRequestStateBefore);
        return Lamp::SetLampFlag;
    }
    Lamp SetLampFlag() {
        Set(tag::LampFlag, kLampFlagOn);
        return Lamp::Commit;
    }
    Lamp Commit() {
        CommitDevice();
        return Lamp::Refresh;
    }
    Lamp Refresh() {
        RefreshSubscriber();
        return Lamp::WriteQueueing;
    }
    Lamp WriteQueueing() {
        log_.WriteLogLine(u"          attempting to queue MWI off request for this user using MWI string=" +
                          lampString_);
        return Lamp::QueueResync;
    }
    Lamp QueueResync() {
        Invoke(notifier_, u"Resync", {Variant(subscriber_.Ref())});
        return Lamp::WriteQueued;
    }
    Lamp WriteQueued() {
        log_.WriteLogLine(u"          MWI off request queued.");
        return Lamp::Wait;
    }
    Lamp Wait() {
        log_.WaitSeconds(kLampOffWaitSeconds);
        return Lamp::SetRequestStateAgain;
    }
    Lamp SetRequestStateAgain() {
        Set(tag::LampRequestState, kRequestStateAfter);
        return Lamp::CommitAgain;
    }
    Lamp CommitAgain() {
        CommitDevice();
        return Lamp::RefreshAgain;
    }
    Lamp RefreshAgain() {
        RefreshSubscriber();
        return Lamp::End;
    }

    void Set(int32_t tag, int16_t value) { Invoke(device_, u"Set", {Variant(tag), Variant(value)}); }
    void CommitDevice() {
        if (!device_) throw AppError(kErrObjectNotSet);
        Arg output{output_, true};
        result_ = device_->Call(u"Commit", CallKind::Get, std::span<Arg>(&output, 1));
        output_ = output.value;
    }
    void RefreshSubscriber() {
        output_ = Variant();
        result_ = subscriber_.Refresh(output_);
    }

    // Errors raised while reporting one cannot be reported anywhere.
    void WriteError(TextView line) {
        try {
            log_.WriteErrorLine(line);
        } catch (const std::exception&) {
        }
    }

    static const RunStep<LampOff, Lamp> kSteps[];

    const Subscriber& subscriber_;
    const ObjectRef& notifier_;
    RunLog& log_;
    ObjectRef device_;
    Text lampString_;
    Variant result_;  // results of Commit and Refresh, never examined
    Variant output_;
};

// Every step goes on with the next one after a failure; a failed test takes
// the branch of the test holding. A request that could not be queued is not
// said to be queued; the wait and the second write still follow.
constexpr RunStep<LampOff, Lamp> LampOff::kSteps[] = {
    {Lamp::WriteAttempt, &LampOff::WriteAttempt, Lamp::GetDevice},
    {Lamp::GetDevice, &LampOff::GetDevice, Lamp::ClearLampString},
    {Lamp::ClearLampString, &LampOff::ClearLampString, Lamp::ReadLampString},
    {Lamp::ReadLampString, &LampOff::ReadLampString, Lamp::CheckOwnExtension},
    {Lamp::CheckOwnExtension, &LampOff::CheckOwnExtension, Lamp::ReadOwnExtension},
    {Lamp::ReadOwnExtension, &LampOff::ReadOwnExtension, Lamp::CheckLength},
    {Lamp::CheckLength, &LampOff::CheckLength, Lamp::WriteSkipping},
    {Lamp::WriteSkipping, &LampOff::WriteSkipping, Lamp::End},
    {Lamp::Logout, &LampOff::Logout, Lamp::SetRequestState},
    {Lamp::SetRequestState, &LampOff::SetRequestState, Lamp::SetLampFlag},
    {Lamp::SetLampFlag, &LampOff::SetLampFlag, Lamp::Commit},
    {Lamp::Commit, &LampOff::Commit, Lamp::Refresh},
    {Lamp::Refresh, &LampOff::Refresh, Lamp::WriteQueueing},
    {Lamp::WriteQueueing, &LampOff::WriteQueueing, Lamp::QueueResync},
    {Lamp::QueueResync, &LampOff::QueueResync, Lamp::Wait},
    {Lamp::WriteQueued, &LampOff::WriteQueued, Lamp::Wait},
    {Lamp::Wait, &LampOff::Wait, Lamp::SetRequestStateAgain},
    {Lamp::SetRequestStateAgain, &LampOff::SetRequestStateAgain, Lamp::CommitAgain},
    {Lamp::CommitAgain, &LampOff::CommitAgain, Lamp::RefreshAgain},
    {Lamp::RefreshAgain, &LampOff::RefreshAgain, Lamp::End},
};

void LampOff::Run() {
    static_assert(NamesOnlyItsSteps<LampOff, Lamp>(kSteps, Lamp::End));
    RunSteps<LampOff, Lamp>(*this, kSteps, Lamp::WriteAttempt, Lamp::End);
}

Handled LampOff::OnStepFailed(const RunStep<LampOff, Lamp>& failed, const AppError& e) {
    if (failed.id == Lamp::WriteQueueing || failed.id == Lamp::QueueResync) {
        WriteError(u"(error) Failure turning off lamp for this user");
        return Handled::Written;
    }
    if (e.Number() == kErrPropertyNotFound) return Handled::Passed;
    WriteError(u"(error) In TurnMWIOffForUser routine.  Error number=" + ToDecimal(e.Number()) +
          u" Description=" + e.Description());
    return Handled::Written;
}

}  // namespace

void TurnLampOffForUser(const Subscriber& subscriber, const ObjectRef& notifier, RunLog& log) {
    LampOff(subscriber, notifier, log).Run();
}

}  // namespace fw
