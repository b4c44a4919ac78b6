// The main window's runs with their records: the record listens to each
// row's result between the run and the grid's owner, and a record that
// cannot be written is told on the status line once the run has ended.
#include "records/RunRecording.h"
#include "ui/MainWindow.h"

namespace fw::ui {

RunOutcome MainWindow::RunRecorded(RunKind kind, const RunOptions& options) {
    const RecordSource source =
        loadedRun_ ? RecordSource{u"run", *loadedRun_} : RecordSourceOf(ReadSelection(), services_.lists);
    // A grid without rows is refused before any run: nothing to record.
    const GridModel& model = Grid().Model();
    const RecordPlace* place = model.RowCount() > 0 ? services_.records : nullptr;
    std::optional<Text> problem;
    RecordedRun record(
        place, [&](const Text& text) { problem = text; },
        RunStart{.program = RunProgram::Window,
                 .action = kind == RunKind::LogOut ? RunAction::Logout : RunAction::Resync,
                 .source = source.source,
                 .sourceValue = source.value,
                 .lampsOff = kind == RunKind::LogOut && options.lampsOff,
                 .ticked = place ? TickedRecordRows(model) : std::vector<RecordRow>()},
        Grid(), model, services_.strings);
    const RunServices plain = RunServicesFor(services_.startupValues());
    const RunServices run{
        .session = plain.session,
        .notifier = plain.notifier,
        .grid = plain.grid,
        .results = record.Results(),
        .progress = plain.progress,
        .log = plain.log,
        .clock = plain.clock,
        .codePage = plain.codePage,
    };
    const RunOutcome outcome = kind == RunKind::LogOut ? RunLogout(options, run) : RunResync(options, run);
    record.End(outcome);
    if (problem) status_.AddNote(IDS_RECORD_NOT_WRITTEN, *problem);
    return outcome;
}

}  // namespace fw::ui
