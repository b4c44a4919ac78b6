// The main window's long work: the add and the runs, with what they came
// to told in the window's boxes.
#include "ui/MainWindow.h"

#include "program/OutcomeBoxes.h"
#include "ui/Controls.h"
#include "ui/layout/MainWindowRes.h"

namespace fw::ui {

using namespace fw::mainwin;

AddCommandServices MainWindow::AddServices() {
    const StartupValues& values = services_.startupValues();
    return {
        .session = values.directorySession,
        .homeServerId = values.homeServerId,
        .lists = services_.lists,
        .grid = Grid(),
        .strings = services_.strings,
        .files = services_.files,
        .codePage = services_.codePage,
        .pacer = services_.pacer,
        .progress = status_,
    };
}

void MainWindow::AddSubscribersToGrid() {
    // No hourglass: the add keeps the window alive, shows where it is in the
    // status area and can be stopped there.
    const SelectionInput input = ReadSelection();
    AddOutcome outcome = RunAddCommand(input, AddServices());
    status_.EmptyBar();  // the grid changed: a previous run's bar no longer tells of it
    ShowAddBoxes(outcome, services_.boxes, services_.strings);
    if (outcome.rowsAdded > 0) {
        ++addsSinceClear_;
        lastAdd_ = input;
        loadedRun_.reset();
    }
    if (outcome.resetToAllSubscribers) {
        CheckOption(optSubscriberAll);
        SetControlText(txtCSVPath, Text());
    }
    ShowCsvReport(std::move(outcome.csvReport));
    // Said after the grid shows the rows that did come in (unless the window
    // is closing).
    if (outcome.walkFailure && endAfterRun_ == EndAfterRun::None)
        services_.boxes.Show(WalkFailureMessage(*outcome.walkFailure, services_.strings), kProgramTitle,
                             MsgButtons::Ok);
    EndIfAskedDuringRun();
}

void MainWindow::ShowCsvReport(std::optional<CsvReport> report) {
    csvReport_ = std::move(report);
    const Control status(ControlAt(lblCsvStatus));
    if (csvReport_) status.SetText(CsvStatusLine(*csvReport_, services_.strings));
    status.Show(csvReport_.has_value());
    Control(ControlAt(cmdCsvDetails)).Show(csvReport_.has_value());
}

void MainWindow::ShowCsvDetails() {
    if (csvReport_)
        services_.boxes.Show(CsvDetails(*csvReport_, services_.strings), kProgramTitle, MsgButtons::Ok);
}

RunServices MainWindow::RunServicesFor(const StartupValues& values) {
    return RunServices{
        .session = values.directorySession,
        .notifier = values.notifier,
        .grid = Grid().Model(),
        .results = Grid(),
        .progress = status_,
        .log = services_.runLog,
        .clock = services_.clock,
        .codePage = services_.codePage,
    };
}

bool MainWindow::ConfirmRun(RunKind kind, const RunOptions& options) {
    const GridCounts counts = Shown().Counts();
    if (!AsksBeforeRun(counts)) return true;
    const Text question = RunQuestion(kind, counts, options.lampsOff, services_.strings);
    return services_.boxes.Show(question, kProgramTitle, MsgButtons::YesNo) == MsgResult::Yes;
}

void MainWindow::RunTicked(RunKind kind) {
    if (!ConfirmRun(kind, RunOptions{.lampsOff = ForceLampOffTicked()})) return;
    const RunOptions options{
        .lampsOff = ForceLampOffTicked(),
        .subscribersInFlight = services_.subscribersInFlight ? services_.subscribersInFlight() : 1,
    };
    const Control lampBox(ControlAt(chkForceLampOff));
    lampBox.Enable(false);
    RunOutcome outcome;
    try {
        outcome = RunRecorded(kind, options);  // MainWindowRecord.cpp
    } catch (...) {
        lampBox.Enable(true);
        throw;
    }
    lampBox.Enable(true);
    ShowRunOutcome(outcome, services_.boxes, services_.strings, services_.process);
    EndIfAskedDuringRun();
}

void MainWindow::LogOut() { RunTicked(RunKind::LogOut); }
void MainWindow::Resync() { RunTicked(RunKind::Resync); }

bool MainWindow::ForceLampOffTicked() const { return Button(ControlAt(chkForceLampOff)).IsChecked(); }

}  // namespace fw::ui
