#pragma once
// The run log: one append-only text file that every logout or resync run
// heads and writes into, counting the lines that report a problem. Writing a
// line and waiting both let the window handle its pending messages, which is
// what keeps the window alive during long runs. Lines let it do so through
// the pacer (at most once every kPumpIntervalSeconds); a wait always does.
#include <cstdint>
#include <memory>
#include <optional>

#include "core/Pacer.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/LogSink.h"
#include "platform/MessagePump.h"
#include "platform/Text.h"

namespace fw {

inline constexpr char16_t kRunLogPath[] = u"c:\\Ferrowind.log";
inline constexpr char16_t kErrorMarker[] = u"(error)";  // what every problem line starts with

class RunLog : public ILogSink {
public:
    // Pumps through the program's one pacer.
    RunLog(IFiles& files, Pacer& pacer, ICodePage& codePage) : files_(files), pacer_(pacer), codePage_(codePage) {}
    // Pumps through a pacer of its own.
    RunLog(IFiles& files, IMessagePump& pump, IClock& clock, ICodePage& codePage)
        : files_(files), ownPacer_(std::make_unique<Pacer>(pump, clock)), pacer_(*ownPacer_), codePage_(codePage) {}
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    // Problem lines (written with WriteErrorLine) since the last header.
    int64_t ErrorCount() const { return errorCount_; }
    // Lines since the last header that could not be written.
    int64_t LostLines() const { return lostLines_; }
    // The last problem line since the last header; empty if none.
    const Text& LastProblemLine() const { return lastProblem_; }

    // Closes any open log, reopens the file for appending under a free file
    // number, writes the header and resets the counts. Goes on whatever
    // fails: when the file cannot be opened, every later WriteLogLine fails;
    // the opening's failure is returned for callers that must not go on.
    std::optional<AppError> OpenRunLog();
    // Writes (text, CR LF, in the ANSI code page) and yields when a yield
    // is due. A failed write raises AppError after the line has been counted
    // as lost.
    void WriteLogLine(TextView line) override;
    // The same for a problem line, which is counted first, so a problem line
    // that cannot be written still shows in the count.
    void WriteErrorLine(TextView line) override;
    // The pacer's YieldBeforeNextStep: a run calls it before each subscriber.
    void YieldBeforeNextStep() { pacer_.YieldBeforeNextStep(); }
    Pacer& Pacing() { return pacer_; }
    // Closes the log. Harmless when no log is open (never opened or already
    // closed); raises only when the platform fails to close an open file.
    void CloseRunLog();
    // Returns after the given time, letting the window handle its messages
    // meanwhile; 0 or less returns at once without yielding.
    void WaitSeconds(double seconds) { pacer_.Wait(seconds); }

private:
    IFiles& files_;
    std::unique_ptr<Pacer> ownPacer_;
    Pacer& pacer_;
    ICodePage& codePage_;
    FileNumber fileNumber_ = 0;
    int64_t errorCount_ = 0;
    int64_t lostLines_ = 0;
    Text lastProblem_;
};

// The header's version text: each number as text with a leading blank when it
// is 0 or more, a minus sign otherwise (" 3", "-1").
Text SignedNumberText(int32_t value);

}  // namespace fw
