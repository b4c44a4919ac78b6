#include "program/OutcomeBoxes.h"

#include "localize/FerrowindResCONST.h"
#include "operations/RunOutcomeText.h"
#include "platform/AppError.h"

namespace fw {
namespace {

// A box that cannot be shown takes nothing else with it.
MsgResult Tell(IMessageBoxes& boxes, const Text& text, MsgButtons buttons = MsgButtons::Ok,
               MsgResult failed = MsgResult::Ok) {
    try {
        return boxes.Show(text, kProgramTitle, buttons);
    } catch (const std::exception&) {
        return failed;
    }
}

}  // namespace

void ShowAddBoxes(const AddOutcome& outcome, IMessageBoxes& boxes, StringTable& strings) {
    if (outcome.refusal) Tell(boxes, AddRefusalText(*outcome.refusal, strings));
    if (outcome.csvReport)
        for (const Text& message : CsvLineMessages(*outcome.csvReport, strings)) Tell(boxes, message);
}

void ShowRunOutcome(const RunOutcome& outcome, IMessageBoxes& boxes, StringTable& strings,
                    IProcessControl& process) {
    if (outcome.refusal) {
        Tell(boxes, RunRefusalText(outcome, strings));
        return;
    }
    Tell(boxes, RunSummaryText(outcome, strings));
    // A question that cannot be asked goes on with starting Notepad.
    if (Tell(boxes, strings.Load(IDS_VIEW_LOG_NOW), MsgButtons::OkCancel) != MsgResult::Ok) return;
    try {
        process.OpenInNotepad(kRunLogPath);
    } catch (const std::exception& e) {
        // The log is closed: the failure is told the way the run writes its own.
        const AppError failure = AsAppError(e);
        Tell(boxes, u"(error) In log out users routine.  Error number=" + ToDecimal(failure.Number()) +
                        u" Description=" + failure.Description());
    }
}

}  // namespace fw
