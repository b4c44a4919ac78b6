#include "console/CommandRun.h"

#include <limits>
#include <optional>
#include <vector>

#include "app/Startup.h"
#include "console/ConsoleProgress.h"
#include "console/ConsoleText.h"
#include "console/OutputTable.h"
#include "console/Quoted.h"
#include "console/RunEvent.h"
#include "operations/BulkRun.h"
#include "operations/InFlightSetting.h"
#include "console/RunsCommand.h"
#include "operations/RunOutcomeText.h"
#include "platform/SaveWholeFile.h"
#include "records/RecordSelection.h"
#include "records/RunRecording.h"
#include "selection/ResultText.h"
#include "selection/SavedList.h"

namespace fw::console {
namespace {

constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";


// The console listens to no grid change: it writes each result as the run
// records it, and passes it on to the grid's owner.
class CommandRun : public IStartupHost, public IRowResults {
public:
    CommandRun(const Arguments& args, const CommandServices& s)
        : args_(args), s_(s), grid_(s.core.grid), progress_(s.console, s.clock, s.stop) {}
    ~CommandRun() { ClosePartial(); }
    CommandRun(const CommandRun&) = delete;
    CommandRun& operator=(const CommandRun&) = delete;

    int Run() {
        const int code = RunCommand();
        if (IsRun() && !args_.whatIf) WriteEvent(code);
        return code;
    }

    // IStartupHost: no window to fill or show, and no update script: a
    // scheduled task starts nothing it was not asked to.
    void InitializeLanguages() override { s_.core.languages.InitializeLanguages(); }
    void ApplyLanguage() override {}
    void ShowMainWindow() override {}
    void LaunchUpdateScript() override {}

    // IRowResults: each result also kept in the grid, as the window keeps it.
    // The header goes out when the rows begin, so a run refused before them
    // writes no data at all.
    void ClearResults() override {
        Data(Text(kRunHeader) + u"\r\n");
        grid_.ClearResults();
    }
    void SetResult(int row, RowResult result, ResultDetail detail) override {
        Data(RunLine(AliasOf(row), OutcomeOf(result), ResultText(result, detail, s_.core.strings)) + u"\r\n");
        grid_.SetResult(row, result, std::move(detail));
    }
    void ResultsComplete() override {
        // Rows a stop left behind are named too, so the data lists every
        // subscriber the selection held.
        const GridModel& model = grid_.Model();
        for (int row = 1; row <= model.RowCount(); ++row)
            if (model.Ticked(row) && model.Result(row) == RowResult::None)
                Data(RunLine(AliasOf(row), Outcome::Stopped, u"") + u"\r\n");
        grid_.ResultsComplete();
    }

private:
    bool IsRun() const { return args_.command == Command::Logout || args_.command == Command::Resync; }

    int RunCommand() {
        if (!s_.elevated) return Refuse(NotElevatedText());
        std::optional<std::vector<RecordRow>> fromRun;
        if (!args_.source.fromRun.empty()) {
            if (!s_.records) return Refuse(u"This program keeps no run records.\r\n");
            RunRecords records(s_.records->files, s_.records->folder, s_.records->identity);
            fromRun = RowsFromRun(args_.source, records, s_.console);
            if (!fromRun) return Refuse(u"The run record named by --from-run cannot be used.\r\n");
        }
        Startup startup(s_.com, s_.core.registryApi, s_.codePage, s_.core.strings, s_.boxes, *this, s_.core.lists,
                        s_.core.grid);
        startup.StopWhen([&] { return s_.stop.load(); });
        switch (startup.Run()) {
            case StartupOutcome::Started: break;
            case StartupOutcome::Stopped: return Stopped();
            default: return Refuse(Text());
        }
        const StartupValues& values = startup.Values();

        SelectionInput input;
        if (std::optional<Text> refusal = Resolve(input)) return Refuse(*refusal + u"\r\n");
        s_.boxes.TakeShown();
        const AddCommandServices addServices{
            .session = values.directorySession,
            .homeServerId = values.homeServerId,
            .lists = s_.core.lists,
            .grid = grid_,
            .strings = s_.core.strings,
            .files = s_.files,
            .codePage = s_.codePage,
            .pacer = s_.core.pacer,
            .progress = progress_,
        };
        add_ = fromRun ? AddRecordedRows(*fromRun, addServices) : RunAddCommand(input, addServices);
        StringTable& strings = s_.core.strings;
        // What the window shows in boxes goes to standard error, in the same order.
        if (add_->refusal) return Refuse(AsLines(AddRefusalText(*add_->refusal, strings)));
        if (add_->csvReport)
            for (const Text& message : CsvLineMessages(*add_->csvReport, strings)) s_.console.Err(AsLines(message));
        // Stopped during the walk: nothing is acted on.
        if (add_->stopped || s_.stop.load()) return Stopped();
        if (add_->csvReport && !add_->csvReport->headerRefused)
            s_.console.Err((add_->csvReport->missed.empty()
                                ? CsvStatusLine(*add_->csvReport, s_.core.strings)
                                : CsvDetails(*add_->csvReport, s_.core.strings, std::numeric_limits<size_t>::max())) +
                           u"\r\n");
        // A selection the directory gave only in part is acted on by no one.
        if (add_->walkFailure) return Refuse(WalkFailureMessage(*add_->walkFailure, s_.core.strings) + u"\r\n");
        if (add_->rowsAdded == 0) return Refuse(s_.core.strings.Load(IDS_NO_USERS_SELECTED) + u"\r\n");

        if (args_.command == Command::List) {
            Data(SavedListText(grid_, strings));
            return ExitCodeOf(*add_, std::nullopt, SaveOutput());
        }
        if (args_.whatIf) {
            WhatIf();
            return ExitCodeOf(*add_, std::nullopt, SaveOutput());
        }

        RecordedRun record(
            s_.records,
            [&](const Text& problem) {
                s_.console.Err(u"The run's record could not be written (" + problem +
                               u"); the run goes on, and the log " + kRunLogPath + u" holds it.\r\n");
            },
            RecordStart(), *this, grid_.Model(), s_.core.strings);
        const RunServices run{
            .session = values.directorySession,
            .notifier = values.notifier,
            .grid = grid_.Model(),
            .results = record.Results(),
            .progress = progress_,
            .log = s_.core.runLog,
            .clock = s_.clock,
            .codePage = s_.codePage,
        };
        const RunOptions options{.lampsOff = args_.lampsOff, .subscribersInFlight = SubscribersInFlight()};
        const RunOutcome outcome =
            args_.command == Command::Logout ? RunLogout(options, run) : RunResync(options, run);
        record.End(outcome);
        if (outcome.refusal) {
            refusal_ = AsLines(RunRefusalText(outcome, strings));
            s_.console.Err(refusal_);
        } else {
            // The summary is for the person reading; nobody is asked to view the log.
            s_.console.Err(AsLines(RunSummaryText(outcome, strings)));
        }
        summary_ = outcome.summary;
        return ExitCodeOf(*add_, summary_, SaveOutput());
    }

    // --in-flight, or else the machine's setting (a bad one is said and
    // the default used).
    int SubscribersInFlight() {
        if (args_.inFlight) return *args_.inFlight;
        const InFlightSetting setting = ReadSubscribersInFlight(s_.core.registry);
        if (setting.problem) s_.console.Err(*setting.problem + u"\r\n");
        return setting.subscribers;
    }

    RunStart RecordStart() const {
        const SourceArgument& a = args_.source;
        RecordSource source;
        if (!a.fromRun.empty()) {
            source = {u"run", a.fromRun + (a.notDone ? u" --not-done" : u"")};
        } else {
            static constexpr const char16_t* kNames[] = {u"all", u"range", u"list", u"cos", u"switch", u"csv"};
            source.source = kNames[static_cast<size_t>(a.source)];
            switch (a.source) {
                case SelectionSource::All: break;
                case SelectionSource::ExtensionRange: source.value = a.rangeLow + u"-" + a.rangeHigh; break;
                case SelectionSource::CsvFile: source.value = a.csvPath; break;
                default: source.value = a.name; break;
            }
        }
        return {.program = RunProgram::Console,
                .commandLine = s_.commandLine,
                .task = args_.task,
                .action = args_.command == Command::Logout ? RunAction::Logout : RunAction::Resync,
                .source = std::move(source.source),
                .sourceValue = std::move(source.value),
                .lampsOff = args_.lampsOff,
                .ticked = s_.records ? TickedRecordRows(grid_.Model()) : std::vector<RecordRow>()};
    }

    // Ends the command before any subscriber, with the reason on standard
    // error and in the event. Start-up tells its reasons in boxes, which
    // the console has written already.
    int Refuse(const Text& line) {
        if (!line.empty()) s_.console.Err(line);
        refusal_ = line.empty() ? s_.boxes.TakeShown() : line;
        return kExitRefused;
    }
    // Ctrl+C before any subscriber was acted on: no data, no refusal.
    static int Stopped() { return kExitStopped; }

    // The subscribers a run would act on; no log, no notifier.
    void WhatIf() {
        const Text result = s_.core.strings.Load(args_.command == Command::Logout ? IDS_RESULT_WHATIF_LOGOUT
                                                                                 : IDS_RESULT_WHATIF_RESYNC);
        Data(Text(kRunHeader) + u"\r\n");
        const GridModel& model = grid_.Model();
        for (int row = 1; row <= model.RowCount(); ++row) Data(RunLine(AliasOf(row), Outcome::WhatIf, result) + u"\r\n");
    }

    Text AliasOf(int row) const {
        return grid_.Model().Cell(row, kAliasCol);
    }

    // Standard output as it comes, or the --out file's lines as they come:
    // through the files' write-through numbered file (as the run log is
    // written) into PATH.partial beside the file, which takes PATH's place
    // once whole. A run that is killed leaves PATH as it was and the partial
    // file with every line it finished. The text is also kept, so that a
    // partial file that cannot be written still leaves the whole file at the end.
    void Data(const Text& text) {
        if (args_.outPath.empty()) {
            s_.console.Out(text);
            return;
        }
        out_ += text;
        WriteThrough(text);
    }

    Text PartialPath() const { return args_.outPath + u".partial"; }

    void WriteThrough(const Text& text) {
        if (partial_ == Partial::Failed) return;
        try {
            if (partial_ == Partial::None) {
                s_.files.WriteAllBytes(PartialPath(), {});  // a killed run's partial file starts again
                partialMade_ = true;
                partialFile_ = s_.files.FreeFile();
                s_.files.OpenAppend(partialFile_, PartialPath());
                partial_ = Partial::Open;
                pending_ = kUtf8ByteOrderMark;
            }
            // Whole lines only; the files add each line's end.
            pending_ += ToUtf8(text);
            size_t from = 0;
            for (size_t end; (end = pending_.find("\r\n", from)) != std::string::npos; from = end + 2)
                s_.files.WriteLine(partialFile_, std::string_view(pending_).substr(from, end - from));
            pending_.erase(0, from);
        } catch (const std::exception&) {
            ClosePartial();
            partial_ = Partial::Failed;
        }
    }

    void ClosePartial() {
        if (partial_ != Partial::Open) return;
        try {
            s_.files.Close(partialFile_);
        } catch (const std::exception&) {
            partial_ = Partial::Failed;
        }
    }

    // The --out file, whole or not at all; false when it could not be written.
    bool SaveOutput() {
        if (args_.outPath.empty()) return true;
        ClosePartial();
        const bool streamed = partial_ == Partial::Open && pending_.empty();
        partial_ = Partial::Done;
        try {
            if (streamed) {
                try {
                    s_.files.ReplaceFile(PartialPath(), args_.outPath);
                } catch (const std::exception& e) {
                    s_.console.Err(u"The output file " + Quoted(args_.outPath) + u" could not be written: " +
                                   AsAppError(e).Description() + u"; its lines are in " + Quoted(PartialPath()) +
                                   u".\r\n");
                    return false;
                }
                return true;
            }
            SaveWholeFile(s_.files, args_.outPath, kUtf8ByteOrderMark + ToUtf8(out_));
            if (partialMade_) {
                try {
                    s_.files.RemoveFile(PartialPath());
                } catch (const std::exception&) {
                    // Already gone; the whole file is what counts.
                }
            }
            return true;
        } catch (const std::exception& e) {
            s_.console.Err(u"The output file " + Quoted(args_.outPath) + u" could not be written: " +
                           AsAppError(e).Description() + u"\r\n");
            return false;
        }
    }

    void WriteEvent(int code) {
        try {
            const RunEvent event = RunEventOf(args_, code, add_, summary_, refusal_);
            s_.events.Write(event.level, event.text);
        } catch (const std::exception&) {
        }
    }

    // The window's controls as the arguments name them; a name that matches
    // nothing, or names two entries, is refused.
    std::optional<Text> Resolve(SelectionInput& in) const {
        const SourceArgument& a = args_.source;
        const SelectionLists& lists = s_.core.lists;
        in.source = a.source;
        switch (a.source) {
            case SelectionSource::ExtensionRange:
                in.rangeLow = a.rangeLow;
                in.rangeHigh = a.rangeHigh;
                break;
            case SelectionSource::DistributionList:
                return Choose(lists.distributionLists, u"public distribution list", in.distributionList);
            case SelectionSource::ClassOfService:
                return Choose(lists.classesOfService, u"class of service", in.classOfService);
            case SelectionSource::Switch: return ChooseSwitch(in.switchEntry);
            case SelectionSource::CsvFile: in.csvPath = a.csvPath; break;
            case SelectionSource::All: break;
        }
        return std::nullopt;
    }

    std::optional<Text> Choose(const BoundList& list, const Text& what, int& chosen) const {
        const Text& name = args_.source.name;
        const std::vector<size_t> found = EntriesNamed(DisplayNames(list), name);
        if (found.empty()) return u"No " + what + u" is named " + Quoted(name) + u".";
        if (found.size() > 1) {
            Text entries;
            for (size_t at : found)
                entries += u"\r\n  " + Quoted(list.Visible()[at].display) + u", alias " +
                           Quoted(list.Visible()[at].alias);
            return u"The name " + Quoted(name) + u" names " + ToDecimal(static_cast<int64_t>(found.size())) + u" " +
                   what + u" entries; give each a name of its own to choose one:" + entries;
        }
        chosen = static_cast<int>(found[0]);
        return std::nullopt;
    }

    // By the name the window lists, else by the position given as a number.
    std::optional<Text> ChooseSwitch(int& chosen) const {
        const std::vector<Text>& switches = s_.core.lists.switches;
        const SourceArgument& a = args_.source;
        const std::vector<size_t> found = EntriesNamed(switches, a.name);
        if (found.size() > 1) {
            Text entries;
            for (size_t at : found) entries += u"\r\n  " + ToDecimal(static_cast<int64_t>(at)) + u" " + Quoted(switches[at]);
            return u"The name " + Quoted(a.name) + u" names " + ToDecimal(static_cast<int64_t>(found.size())) +
                   u" switches; give the number of the one you mean:" + entries;
        }
        if (found.size() == 1) {
            chosen = static_cast<int>(found[0]);
            return std::nullopt;
        }
        if (a.switchPosition && static_cast<size_t>(*a.switchPosition) < switches.size()) {
            chosen = *a.switchPosition;
            return std::nullopt;
        }
        const Text count = ToDecimal(static_cast<int64_t>(switches.size()));
        if (a.switchPosition)
            return u"There is no switch " + ToDecimal(*a.switchPosition) + u": the server has " + count +
                   u", counted from 0.";
        return u"No switch is named " + Quoted(a.name) + u": the server has " + count + u", counted from 0.";
    }

    const Arguments& args_;
    const CommandServices& s_;
    SubscriberGrid& grid_;
    ConsoleProgress progress_;
    std::optional<AddOutcome> add_;
    std::optional<WorkSummary> summary_;
    Text refusal_;
    Text out_;
    // The --out file's lines on their way: PATH.partial and its number.
    enum class Partial { None, Open, Failed, Done } partial_ = Partial::None;
    bool partialMade_ = false;
    FileNumber partialFile_ = 0;
    std::string pending_;  // the start of a line not yet ended
};

}  // namespace

int RunCommand(const Arguments& args, const CommandServices& services) {
    switch (args.command) {
        case Command::Help: services.console.Out(HelpText()); return kExitDone;
        case Command::Version: services.console.Out(VersionText()); return kExitDone;
        case Command::Runs:
        case Command::RunsShow: {
            if (!services.records) {
                services.console.Err(u"This program keeps no run records.\r\n");
                return kExitRefused;
            }
            RunRecords records(services.records->files, services.records->folder, services.records->identity);
            return RunsCommand(args, records, services.console);
        }
        default: return CommandRun(args, services).Run();
    }
}

}  // namespace fw::console
