/*
 * Builds the level and text of the event from the arguments, the exit code and the optional add
 * and run results. RunEventOf first settles the cases that have no run to count, then words a run
 * that was done, fell short or was stopped. The helpers above it rebuild the command from the
 * parsed arguments and shape the counts and the refusal text.
 */
#include "console/RunEvent.h"
#include "console/Quoted.h"

#include "console/OutputTable.h"
#include "core/RunLog.h"

namespace fw::console {
namespace {

struct SourceWord {
    SelectionSource source;
    const char16_t* option;
};
constexpr SourceWord kSourceWords[] = {
    {SelectionSource::All, u"--all"},         {SelectionSource::ExtensionRange, u"--range"},
    {SelectionSource::DistributionList, u"--list"}, {SelectionSource::ClassOfService, u"--cos"},
    {SelectionSource::Switch, u"--switch"},   {SelectionSource::CsvFile, u"--csv"},
};


// The value after the option, with its own leading blank, so that All can add nothing at all. A
// range from 2000 to 2099 gives " 2000-2099".
Text SourceValue(const SourceArgument& s) {
    switch (s.source) {
        case SelectionSource::All: return Text();
        case SelectionSource::ExtensionRange: return u" " + s.rangeLow + u"-" + s.rangeHigh;
        case SelectionSource::CsvFile: return u" " + Quoted(s.csvPath);
        default: return u" " + Quoted(s.name);
    }
}

// Standard error's lines as one line of the event.
Text OneLine(TextView text) {
    Text out;
    for (char16_t c : text) {
        // Each line feed is dropped and each carriage return becomes a blank, so two lines "a" and
        // "b" read "a b"; the blank left by the last line end is trimmed below.
        if (c == u'\n') continue;
        out += c == u'\r' ? u' ' : c;
    }
    return TrimBlanks(out);
}

Text Counts(const WorkSummary& run) {
    Text out = ToDecimal(run.done) + u" done, " + ToDecimal(run.failed) + u" failed, " + ToDecimal(run.notFound) +
               u" not found, " + ToDecimal(run.skipped) + u" skipped";
    if (run.stopped) out += u", " + ToDecimal(run.notReached) + u" not reached";
    return out;
}

}  // namespace

Text CommandWords(const Arguments& args) {
    Text out = args.command == Command::Logout ? u"logout" : args.command == Command::Resync ? u"resync" : u"list";
    for (const SourceWord& w : kSourceWords)
        if (w.source == args.source.source) out += u" " + Text(w.option) + SourceValue(args.source);
    if (args.lampsOff) out += u" --lamps-off";
    return out;
}

RunEvent RunEventOf(const Arguments& args, int exitCode, const std::optional<AddOutcome>& add,
                    const std::optional<WorkSummary>& run, TextView refusal) {
    const Text head = u"FerrowindCmd " + CommandWords(args);
    const Text code = u" (exit code " + ToDecimal(exitCode) + u")";
    const Text logTail = Text(u" Its lines are in ") + kRunLogPath + u".";
    // Has to come before the next test, which would report a stop without a run as a refusal.
    if (exitCode == kExitStopped && !run)
        return {EventLevel::Warning, head + u" was stopped by Ctrl+C before its run began" + code + u"."};
    if (exitCode == kExitRefused || !run)
        return {EventLevel::Error, head + u" was refused before any subscriber" + code + u": " +
                                       (refusal.empty() ? Text(u"no reason was given") : OneLine(refusal))};
    // From here on run holds a value, so it is dereferenced without a further check.
    Text csv;
    if (add) {
        if (const size_t lines = CsvLinesWithoutRow(*add))
            csv = u"; " + ToDecimal(static_cast<int64_t>(lines)) + u" CSV lines gave no row";
    }
    Text logLost;
    if (run->lostLines > 0) logLost = u"; " + ToDecimal(run->lostLines) + u" lines could not be written to the log";
    // Neither csv nor logLost is added here: ExitCodeOf gives kExitDone only when both would be
    // empty.
    if (exitCode == kExitDone)
        return {EventLevel::Information, head + u" ended" + code + u": " + ToDecimal(run->done) +
                                             u" subscribers done in " + ToDecimal(static_cast<int64_t>(run->seconds)) +
                                             u" s." + logTail};
    const Text how = exitCode == kExitStopped ? u" was stopped by Ctrl+C" : u" ended with failures";
    return {EventLevel::Warning, head + how + code + u": " + Counts(*run) + csv + logLost + u"." + logTail};
}

}  // namespace fw::console
