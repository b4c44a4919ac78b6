// "Past runs...": the window of the run records, and a run's rows loaded
// back into the grid, found again by identifier and then alias as the runs
// find them; the grid then runs the record's action again, with the
// question every run asks first.
#include "program/OutcomeBoxes.h"
#include "records/RecordSelection.h"
#include "ui/Controls.h"
#include "ui/MainWindow.h"
#include "ui/PastRunsWindow.h"
#include "win32/Win32Collation.h"

namespace fw::ui {

using namespace fw::mainwin;

void MainWindow::ShowPastRuns() {
    if (!services_.records) return;
    const RecordPlace& place = *services_.records;
    RunRecords records(place.files, place.folder, place.identity);
    Win32Collation collation;
    PastRunsWindow window(instance_, {.strings = services_.strings,
                                      .boxes = services_.boxes,
                                      .files = services_.files,
                                      .process = services_.process,
                                      .records = records,
                                      .collation = collation,
                                      .languageId = services_.languageId});
    if (!window.Create(Hwnd())) return;
    window.ShowModal();
    std::optional<PastRunsWindow::Load> load = std::move(window.Chosen());
    if (!load) return;

    // The run's rows alone: what the grid held goes, once the user agrees.
    const int rowsBefore = Grid().Model().RowCount();
    if (rowsBefore > 0) {
        const Text ask = FillIn(S(IDS_PAST_REPLACE_ROWS), {ToDecimal(rowsBefore), load->run.header.id});
        if (services_.boxes.Show(ask, kProgramTitle, MsgButtons::YesNo) != MsgResult::Yes) return;
        ClearGrid();
    }
    AddOutcome outcome = AddRecordedRows(load->rows, AddServices());
    status_.EmptyBar();
    ShowAddBoxes(outcome, services_.boxes, services_.strings);
    if (outcome.rowsAdded > 0) {
        addsSinceClear_ = 1;
        loadedRun_ = load->run.header.id + (load->notDoneOnly ? u" --not-done" : u"");
    }
    ShowCsvReport(std::move(outcome.csvReport));
    if (outcome.stopped || outcome.rowsAdded == 0 || endAfterRun_ != EndAfterRun::None) {
        EndIfAskedDuringRun();
        return;
    }
    // The record's action again, with its lamp choice; the question comes first.
    const bool logout = load->run.header.action == RunAction::Logout;
    if (logout) Button(ControlAt(chkForceLampOff)).SetChecked(load->run.header.lampsOff);
    RunTicked(logout ? RunKind::LogOut : RunKind::Resync);
}

}  // namespace fw::ui
