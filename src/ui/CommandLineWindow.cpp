/*
 * Turns the selection made in the main window into command lines for two shells and shows them for
 * copying. Create stores the selection, makes the controls and calls Compose, which works out both
 * lines, the note and the enabled buttons from selection_, csvPath_ and the current controls. A
 * change of the run entry or the output path, or a saved CSV file, leads back to Compose. Copy and
 * LineFor read the boxes rather than composing again, so they give what is on screen.
 */
#include "ui/CommandLineWindow.h"

#include "platform/AppError.h"
#include "ui/Controls.h"
#include "win32/Win32Clipboard.h"

namespace fw::ui {
namespace {

using namespace fw::cmdlinewin;

// The return after the switch covers a value outside the named cases, so the function has a text
// to give in any event.
int ReasonText(NoCommandLine reason) {
    switch (reason) {
        case NoCommandLine::NothingChosen: return IDS_CMDLINE_NOTHING_CHOSEN;
        case NoCommandLine::NameNotUnique: return IDS_CMDLINE_NAME_NOT_UNIQUE;
        case NoCommandLine::RangeNotWritten: return IDS_CMDLINE_RANGE_NOT_WRITTEN;
        case NoCommandLine::LineBreak: return IDS_CMDLINE_LINE_BREAK;
    }
    return IDS_CMDLINE_NOTHING_CHOSEN;
}

}  // namespace

// The base is initialised first, so it reads `services` before the move into services_ empties it.
CommandLineWindow::CommandLineWindow(HINSTANCE instance, Services services)
    : WindowBase(instance, services.boxes, services.strings, services.languageId), services_(std::move(services)) {}

CommandLineWindow::~CommandLineWindow() {
    if (Hwnd()) DestroyWindow(Hwnd());
}

bool CommandLineWindow::Create(HWND owner, Selection selection) {
    owner_ = owner;
    selection_ = std::move(selection);
    // A file saved for an earlier selection must not end up in the lines for this one.
    csvPath_.reset();
    if (!CreateBaseWindow({.className = kClassName,
                           .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
                           .exStyle = WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME,
                           .owner = owner,
                           .caption = L"Ferrowind"}))
        return false;
    CreateControls(kControls, kFirstControlId);
    SizeClientTo(kClientWidth, kClientHeight);
    PlaceControls([](int index) { return kControls[static_cast<size_t>(index)].rect; });
    Edit(ControlAt(txtOut)).SetText(selection_.outPath);
    ApplyLanguage();
    // ApplyLanguage has just filled the combo box, so an entry can be selected only from here on.
    // Selecting from code sends no CBN_SELCHANGE, hence the Compose call that follows.
    ComboBox(ControlAt(comRun)).Select(selection_.lampsOff ? 1 : 0);
    Compose();
    return true;
}

void CommandLineWindow::ShowModal() {
    if (!Hwnd()) return;  // its controls were never made
    RunModalFocused(owner_, ControlAt(cmdCopyCmd));
}

void CommandLineWindow::ApplyLanguage() {
    WindowBase::ApplyLanguage();
    SetWindowTextW(Hwnd(), W(S(IDS_CMDLINE_TITLE)));
    const ComboBox run(ControlAt(comRun));
    // Clearing the entries also drops the selection, so its index is carried over the refill. On
    // the first fill it is -1 and becomes 0.
    const int chosen = run.Selected();
    run.Clear();
    for (int id : kRunEntries) run.Add(S(id));
    run.Select(chosen < 0 ? 0 : chosen);
    // While the window is still hidden, Create calls Compose itself once the run entry is
    // selected.
    if (IsWindowVisible(Hwnd())) Compose();
}

Text CommandLineWindow::LineFor(Shell shell) const {
    return Control(ControlAt(shell == Shell::Cmd ? txtCmd : txtPowerShell)).GetText();
}

// ArgumentsFor yields either the argument list or the reason why there is none. With a reason,
// both boxes are emptied and the note explains it.
void CommandLineWindow::Compose() {
    const UnattendedChoice choice =
        ChoiceOf(ComboBox(ControlAt(comRun)).Selected(), TrimBlanks(Control(ControlAt(txtOut)).GetText()));
    const auto args = ArgumentsFor(selection_, choice, csvPath_ ? &*csvPath_ : nullptr);
    Text note;
    if (const auto* reason = std::get_if<NoCommandLine>(&args)) {
        SetControlText(txtCmd, Text());
        SetControlText(txtPowerShell, Text());
        note = S(ReasonText(*reason));
    } else {
        const auto& a = std::get<std::vector<Text>>(args);
        SetControlText(txtCmd, ShellLine(selection_.programPath, a, Shell::Cmd));
        SetControlText(txtPowerShell, ShellLine(selection_.programPath, a, Shell::PowerShell));
        // A saved CSV file takes precedence over the note about differing ticks, as the lines then
        // use that file. Without one, 3 ticked rows out of 10 put "3" and "10" into the note.
        if (csvPath_)
            note = FillIn(S(IDS_CMDLINE_USES_CSV), {*csvPath_});
        else if (selection_.ticksDiffer)
            note = FillIn(S(IDS_CMDLINE_TICKS_DIFFER), {ToDecimal(selection_.ticked), ToDecimal(selection_.rows)});
    }
    const bool lines = std::holds_alternative<std::vector<Text>>(args);
    Control(ControlAt(cmdCopyCmd)).Enable(lines);
    Control(ControlAt(cmdCopyPowerShell)).Enable(lines);
    // This button does not depend on there being a line: it needs a ticked row and a callback to
    // save with.
    Control(ControlAt(cmdSaveTicked)).Enable(selection_.ticked > 0 && static_cast<bool>(selection_.saveTickedRows));
    SetControlText(lblNote, note);
}

void CommandLineWindow::Copy(Id line) {
    const Text text = Control(ControlAt(line)).GetText();
    // With no line shown, the clipboard keeps what it holds.
    if (text.empty()) return;
    if (!PutTextOnClipboard(Hwnd(), text))
        boxes_.Show(S(IDS_CMDLINE_COPY_FAILED), kProgramTitle, MsgButtons::Ok);
}

void CommandLineWindow::SaveTicked() {
    if (!selection_.saveTickedRows) return;
    // Without a path in return, an earlier csvPath_ and the lines built on it stay as they are.
    if (std::optional<Text> path = selection_.saveTickedRows()) {
        csvPath_ = std::move(path);
        Compose();
    }
}

void CommandLineWindow::Close() {
    CloseModal(owner_);
}

void CommandLineWindow::OnDpiChanged() {
    PlaceControls([](int index) { return kControls[static_cast<size_t>(index)].rect; });
}

LRESULT CommandLineWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        const int code = HIWORD(wp);
        // The dialog keyboard handling sends IDOK for Enter and IDCANCEL for Esc, so these two are
        // taken whatever the notification code.
        if (id == IDOK || id == IDCANCEL || (id == ControlIdOf(cmdClose) && code == BN_CLICKED)) {
            Close();
            return 0;
        }
        if (id == ControlIdOf(cmdCopyCmd) && code == BN_CLICKED) Copy(txtCmd);
        else if (id == ControlIdOf(cmdCopyPowerShell) && code == BN_CLICKED) Copy(txtPowerShell);
        else if (id == ControlIdOf(cmdSaveTicked) && code == BN_CLICKED) SaveTicked();
        else if ((id == ControlIdOf(comRun) && code == CBN_SELCHANGE) || (id == ControlIdOf(txtOut) && code == EN_CHANGE))
            Compose();
        else
            break;
        return 0;
    }
    case WM_CLOSE: Close(); return 0;
    }
    return DefaultHandling(msg, wp, lp);
}

}  // namespace fw::ui
