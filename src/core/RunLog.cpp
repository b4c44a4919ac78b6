#include "core/RunLog.h"

#include <utility>

namespace fw {
namespace {

constexpr char16_t kStars[] = u"***************************************************";  // 51
constexpr char16_t kLineBreak[] = u"\r\n";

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
    pacer_.YieldWhenDue();
}

void RunLog::CloseRunLog() {
    // The number is forgotten as it is given up: another file (a run's
    // record) may be opened under it next, and closing it again would close
    // that file.
    if (fileNumber_ != 0) files_.Close(std::exchange(fileNumber_, 0));
}

}  // namespace fw
