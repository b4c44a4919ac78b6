#include "core/RunLog.h"

#include <algorithm>
#include <cmath>

namespace fw {
namespace {

constexpr char16_t kStars[] = u"***************************************************";  // 51
constexpr char16_t kLineBreak[] = u"\r\n";

// Longest single rest between two polls of WaitSeconds: short enough that the
// wait ends close to its deadline even when no message wakes it earlier.
constexpr double kMaxRestSeconds = 0.010;

Text VersionLine() {
    return Text(u"Ferrowind Utility version ") + SignedNumberText(FERROWIND_VERSION_MAJOR) + u"." +
           SignedNumberText(FERROWIND_VERSION_MINOR) + u"." +
           SignedNumberText(FERROWIND_VERSION_REVISION);
}

}  // namespace

Text SignedNumberText(int32_t value) {
    return value >= 0 ? Text(u" ") + ToDecimal(value) : ToDecimal(value);
}

std::optional<AppError> RunLog::OpenRunLog() {
    // Each step goes on whatever the previous one did; the caller decides
    // what a log that cannot be opened means for its run.
    std::optional<AppError> failure;
    try {
        CloseRunLog();
    } catch (const AppError&) {
    }
    try {
        fileNumber_ = files_.FreeFile();
    } catch (const AppError& e) {
        failure = e;
    }
    try {
        files_.OpenAppend(fileNumber_, kRunLogPath);
    } catch (const AppError& e) {
        if (!failure) failure = e;
    }
    const Text header[] = {
        Text(kLineBreak) + kStars,
        VersionLine(),
        Text(kLineBreak) + u"Search for '(error)' to find problems in the log" + kLineBreak,
        u"Be sure to scroll to the bottom since this log is appended each time Ferrowind is run.",
        Text(kStars) + kLineBreak,
    };
    for (const Text& line : header) {
        try {
            WriteLogLine(line);
        } catch (const AppError&) {
        }
    }
    // A run's count starts after its header.
    errorCount_ = 0;
    lostLines_ = 0;
    lastProblem_.clear();
    return failure;
}

void RunLog::WriteErrorLine(TextView line) {
    ++errorCount_;
    lastProblem_ = line;
    WriteLogLine(line);
}

void RunLog::WriteLogLine(TextView line) {
    try {
        files_.WriteLine(fileNumber_, codePage_.ToAnsi(line));
    } catch (...) {
        ++lostLines_;
        throw;
    }
    YieldWhenDue();
}

void RunLog::YieldBeforeNextStep() {
    if (pump_.InputMayBePending())
        HandMessages(clock_.MonotonicSeconds());
    else
        YieldWhenDue();
}

void RunLog::YieldWhenDue() {
    const double now = clock_.MonotonicSeconds();
    if (!lastYield_ || now - *lastYield_ >= kPumpIntervalSeconds) HandMessages(now);
}

void RunLog::HandMessages(double now) {
    lastYield_ = now;
    pump_.DoEvents();
}

void RunLog::CloseRunLog() {
    if (fileNumber_ != 0) files_.Close(fileNumber_);
}

void RunLog::WaitSeconds(double seconds) {
    // The deadline is taken on the monotonic clock: the time of day starts
    // again at 0 after midnight, which would stretch a wait across it by a day.
    double now = clock_.MonotonicSeconds();
    const double deadline = now + seconds;
    while (deadline > now) {
        HandMessages(now);
        const double rest = std::min(deadline - now, kMaxRestSeconds);
        pump_.WaitForMessage(static_cast<uint32_t>(std::ceil(rest * 1000.0)));
        now = clock_.MonotonicSeconds();
    }
}

}  // namespace fw
