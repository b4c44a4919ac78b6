// The main window's runs with their records: the record listens to each
// row's result between the run and the grid, and a record that cannot be
// written is told on the status line once the run has ended.
#include "records/RunRecording.h"
#include "ui/MainWindow.h"

namespace fw::ui {

RunSummary MainWindow::RunRecorded(RunKind kind, RunSummary (*run)(const RunServices&)) {
    const RecordSource source = RecordSourceOf(ReadSelection(), services_.lists);
    std::optional<Text> problem;
    // A grid without rows is refused before any run: nothing to record.
    const RecordPlace* place = services_.grid.Rows() > 1 ? services_.records : nullptr;
    RecordedRun record(
        place, [&](const Text& text) { problem = text; },
        RunStart{.program = RunProgram::Window,
                 .action = kind == RunKind::LogOut ? RunAction::Logout : RunAction::Resync,
                 .source = source.source,
                 .sourceValue = source.value,
                 .lampsOff = kind == RunKind::LogOut && ForceLampOffTicked(),
                 .ticked = place ? TickedRecordRows(services_.grid) : std::vector<RecordRow>()},
        Grid(), services_.grid);
    RunServices services = RunServicesFor(services_.startupValues());
    RunServices recorded{
        .session = services.session,
        .notifier = services.notifier,
        .grid = services.grid,
        .results = record.Results(),
        .view = services.view,
        .log = services.log,
        .clock = services.clock,
        .codePage = services.codePage,
        .boxes = services.boxes,
        .strings = services.strings,
        .process = services.process,
    };
    const RunSummary summary = run(recorded);
    record.End(summary);
    if (problem) status_.AddNote(IDS_RECORD_NOT_WRITTEN, *problem);
    return summary;
}

}  // namespace fw::ui
