#include "console/CommandRun.h"

#include <limits>
#include <optional>

#include "console/ConsoleText.h"
#include "app/Startup.h"
#include "operations/BulkRun.h"
#include "selection/SavedList.h"

namespace fw::console {
namespace {

// The visible entry with this display name: the same text first, then the
// same without regard to case.
std::optional<int> EntryNamed(const BoundList& list, TextView name) {
    const auto& entries = list.Visible();
    for (bool exact : {true, false})
        for (size_t i = 0; i < entries.size(); ++i)
            if (exact ? entries[i].display == name : EqualsNoCase(entries[i].display, name)) return static_cast<int>(i);
    return std::nullopt;
}

Text Quoted(TextView text) { return u"\"" + Text(text) + u"\""; }

class CommandRun : public IStartupHost,
                   public IGridView,
                   public IRunView,
                   public IRowResults {
public:
    CommandRun(const Arguments& args, const CommandServices& s)
        : args_(args), s_(s), grid_(s.core.grid, *this) {}

    int Run() {
        Startup startup(s_.com, s_.core.registryApi, s_.codePage, s_.core.strings, s_.boxes, *this, s_.core.lists,
                        s_.core.grid);
        startup.StopWhen([&] { return s_.stop.load(); });
        switch (startup.Run()) {
            case StartupOutcome::Started: break;
            case StartupOutcome::Stopped: return Stopped();
            default: return Refused();
        }
        const StartupValues& values = startup.Values();

        SelectionInput input;
        if (std::optional<Text> refusal = Resolve(input)) {
            s_.console.Err(*refusal + u"\r\n");
            return Refused();
        }
        s_.boxes.TakeShownCount();
        AddOutcome added = RunAddCommand(input, AddCommandServices{
            .session = values.directorySession,
            .homeServerId = values.homeServerId,
            .lists = s_.core.lists,
            .grid = grid_,
            .boxes = s_.boxes,
            .strings = s_.core.strings,
            .files = s_.files,
            .codePage = s_.codePage,
            .pacer = s_.core.pacer,
            .progress = *this,
        });
        // Stopped during the walk: nothing is acted on.
        if (added.stopped || s_.stop.load()) return Stopped();
        const std::optional<CsvReport>& report = added.csvReport;
        // Only the CSV source tells of lines it passed over; any other
        // source's box ended the add command before it selected anything.
        const int boxes = s_.boxes.TakeShownCount();
        s_.boxes.Flush();
        if (input.source == SelectionSource::CsvFile) {
            if (!report) return Refused();
            s_.console.Err((report->missed.empty() ? CsvStatusLine(*report, s_.core.strings)
                                                   : CsvDetails(*report, s_.core.strings,
                                                                std::numeric_limits<size_t>::max())) +
                           u"\r\n");
            if (report->headerRefused) return Refused();
        } else if (boxes > 0) {
            return Refused();
        }

        if (args_.command == Command::List) {
            s_.console.Out(SavedListText(s_.core.grid));
            return kExitDone;
        }

        const RunServices run{
            .session = values.directorySession,
            .notifier = values.notifier,
            .grid = s_.core.grid,
            .results = *this,
            .view = *this,
            .log = s_.core.runLog,
            .clock = s_.clock,
            .codePage = s_.codePage,
            .boxes = s_.boxes,
            .strings = s_.core.strings,
            .process = s_.process,
        };
        const bool nothingSelected = s_.core.grid.Rows() == 1;
        if (args_.command == Command::Logout)
            RunLogout(run);
        else
            RunResync(run);
        s_.boxes.Flush();
        if (nothingSelected) return kExitDone;
        return ExitCodeOf({.started = started_,
                           .stopped = stopped_,
                           .problems = s_.core.runLog.ErrorCount(),
                           .lostLines = s_.core.runLog.LostLines()});
    }

    // IStartupHost: no window to fill or show, and no update script: a
    // scheduled task starts nothing it was not asked to.
    void InitializeLanguages() override { s_.core.languages.InitializeLanguages(); }
    void ApplyLanguage() override {}
    void ShowMainWindow() override {}
    void LaunchUpdateScript() override {}

    // IGridView: nothing to paint.
    void Repaint() override {}
    void SetRedraw(bool) override {}
    void RepaintRow(int) override {}
    void SetUsersInGrid(const Text&) override {}
    void EnableLogOut(bool) override {}
    void EnableResync(bool) override {}
    void EnableSelectFailed(bool) override {}

    // IRunView, and the add command's progress. A request made before the
    // work began still stops it: the console has no earlier work whose
    // request must be forgotten.
    bool ForceLampOffTicked() override { return args_.lampsOff; }
    void Begin(WorkKind, int64_t) override { meter_.Start(s_.clock.MonotonicSeconds()); }
    void Step(const ProgressStep& step) override {
        if (!s_.console.ErrIsConsole()) return;
        if (std::optional<Text> line = meter_.Update(static_cast<int>(step.done), static_cast<int>(step.total),
                                                     s_.clock.MonotonicSeconds()))
            s_.console.Err(*line + u"\r\n");
    }
    bool StopRequested() override {
        if (s_.stop.load()) stopped_ = true;
        return stopped_;
    }
    void End(const WorkSummary&) override {}

    // IRowResults: each result also kept in the grid, as the window keeps it.
    void ClearResults() override {
        started_ = true;
        grid_.ClearResults();
    }
    void SetResult(int row, RowResult result, Text text) override {
        const GridModel& model = s_.core.grid;
        s_.console.Out(ResultLine(model.Cell(row, model.ColIndex(u"Alias")), text) + u"\r\n");
        grid_.SetResult(row, result, std::move(text));
    }
    void ResultsComplete() override { grid_.ResultsComplete(); }

private:
    int Refused() {
        s_.boxes.Flush();
        return kExitRefused;
    }
    int Stopped() {
        s_.boxes.Flush();
        return kExitStopped;
    }

    // The window's controls as the arguments name them; a name that
    // matches nothing is refused.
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
                if (auto at = EntryNamed(lists.distributionLists, a.name)) {
                    in.distributionList = *at;
                    break;
                }
                return u"No public distribution list is named " + Quoted(a.name) + u".";
            case SelectionSource::ClassOfService:
                if (auto at = EntryNamed(lists.classesOfService, a.name)) {
                    in.classOfService = *at;
                    break;
                }
                return u"No class of service is named " + Quoted(a.name) + u".";
            case SelectionSource::Switch:
                if (static_cast<size_t>(a.switchPosition) < lists.switches.size()) {
                    in.switchEntry = a.switchPosition;
                    break;
                }
                return u"There is no switch " + ToDecimal(a.switchPosition) + u": the server has " +
                       ToDecimal(static_cast<int64_t>(lists.switches.size())) + u", counted from 0.";
            case SelectionSource::CsvFile: in.csvPath = a.csvPath; break;
            case SelectionSource::All: break;
        }
        return std::nullopt;
    }

    const Arguments& args_;
    const CommandServices& s_;
    SubscriberGrid grid_;
    ProgressMeter meter_;
    bool started_ = false;
    bool stopped_ = false;
};

}  // namespace

int RunCommand(const Arguments& args, const CommandServices& services) {
    switch (args.command) {
        case Command::Help: services.console.Out(HelpText()); return kExitDone;
        case Command::Version: services.console.Out(VersionText()); return kExitDone;
        default: return CommandRun(args, services).Run();
    }
}

}  // namespace fw::console
