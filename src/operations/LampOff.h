#pragma once
// Forcing one subscriber's message-waiting lamp off: a notifier logout, two
// device settings written and committed, a resync that queues the lamp-off
// request, and after half a second the request state written again.
#include <optional>

#include "core/Directory.h"
#include "core/RunLog.h"
#include "operations/RunSteps.h"
#include "platform/LogSink.h"

namespace fw {

// The request as steps its caller drives, so that the half second can go
// to other subscribers: Resume runs the steps until the request must wait
// (it gives the seconds before its next step) or has ended (it gives none).
// Writes its progress to the log; raises nothing.
class LampOffRequest {
public:
    LampOffRequest(const Subscriber& subscriber, const ObjectRef& notifier, ILogSink& log)
        : subscriber_(subscriber), notifier_(notifier), log_(log) {}
    LampOffRequest(const LampOffRequest&) = delete;
    LampOffRequest& operator=(const LampOffRequest&) = delete;

    std::optional<double> Resume();

    // For the step runner.
    enum class Lamp;
    Handled OnStepFailed(const RunStep<LampOffRequest, Lamp>& failed, const AppError& e);
    bool Waits() const { return wait_.has_value(); }

private:
    Lamp WriteAttempt();
    Lamp GetDevice();
    Lamp ClearLampString();
    Lamp ReadLampString();
    Lamp CheckOwnExtension();
    Lamp ReadOwnExtension();
    Lamp CheckLength();
    Lamp WriteSkipping();
    Lamp Logout();
    Lamp SetRequestState();
    Lamp SetLampFlag();
    Lamp Commit();
    Lamp Refresh();
    Lamp WriteQueueing();
    Lamp QueueResync();
    Lamp WriteQueued();
    Lamp Wait();
    Lamp SetRequestStateAgain();
    Lamp CommitAgain();
    Lamp RefreshAgain();

    void Set(int32_t tag, int16_t value);
    void CommitDevice();
    void RefreshSubscriber();
    void WriteError(TextView line);

    static const RunStep<LampOffRequest, Lamp> kSteps[];

    const Subscriber subscriber_;
    const ObjectRef& notifier_;
    ILogSink& log_;
    Lamp at_{};
    std::optional<double> wait_;
    ObjectRef device_;
    Text lampString_;
    Variant result_;  // results of Commit and Refresh, never examined
    Variant output_;
};

// The whole request at once, the wait spent in the log's wait.
void TurnLampOffForUser(const Subscriber& subscriber, const ObjectRef& notifier, RunLog& log);

}  // namespace fw
