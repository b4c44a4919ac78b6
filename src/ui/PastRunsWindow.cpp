/*
 * Lists recorded runs in a modal window and hands the rows of one of them back to the caller. Fill
 * reads the runs into view_, which holds filter and order; the list control keeps only a line
 * count and asks for each cell's text through WM_NOTIFY. The selection in the control is the only
 * note of the chosen run, so the commands look it up through ChosenRun when clicked. Loading puts
 * a copy in chosen_ and closes, and the caller takes it from Chosen() after ShowModal. Create has
 * to succeed before ShowModal does anything.
 */
#include "ui/PastRunsWindow.h"

#include "core/RunLog.h"
#include "platform/AppError.h"
#include "ui/Controls.h"
#include "win32/WideText.h"

namespace fw::ui {
namespace {

using namespace fw::pastwin;

constexpr int kColumnCount = static_cast<int>(std::size(kPastRunColumns));

// The temp folder without its trailing separator. GetTempPathW gives 0 on failure and a length
// above MAX_PATH when the path does not fit; both fall back to the current folder, ".". Trimming
// stops at three characters so that a drive root keeps its backslash: "C:\Temp\" becomes
// "C:\Temp", while "C:\" stays.
Text TempFolder() {
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD n = GetTempPathW(MAX_PATH + 1, path);
    Text folder = n > 0 && n <= MAX_PATH ? FromWide(path, n) : Text(u".");
    while (folder.size() > 3 && (folder.back() == u'\\' || folder.back() == u'/')) folder.pop_back();
    return folder;
}

}  // namespace

// The base is initialised before services_, so it reads the members of services before they are
// moved away.
PastRunsWindow::PastRunsWindow(HINSTANCE instance, Services services)
    : WindowBase(instance, services.boxes, services.strings, services.languageId), services_(std::move(services)) {}

// Destroyed in the body, while the members that HandleMessage uses still exist.
PastRunsWindow::~PastRunsWindow() {
    if (Hwnd()) DestroyWindow(Hwnd());
}

// Columns go in untitled and get their titles from ApplyLanguage. Fill comes before ApplyLanguage
// because the counts line is written from view_. An earlier choice is dropped first, so that
// Chosen() tells only of this showing.
bool PastRunsWindow::Create(HWND owner) {
    owner_ = owner;
    chosen_.reset();
    if (!CreateBaseWindow({.className = kClassName,
                           .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
                           .exStyle = WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME,
                           .owner = owner,
                           .caption = L"Ferrowind"}))
        return false;
    CreateControls(kControls, kFirstControlId);
    SizeClientTo(kClientWidth, kClientHeight);
    PlaceControls([](int index) { return kControls[static_cast<size_t>(index)].rect; });
    const ListView list(ControlAt(gridRuns));
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (int i = 0; i < kColumnCount; ++i)
        list.InsertColumn(i, Text(), Px(kPastRunColumns[static_cast<size_t>(i)].widthTwips));
    // Only rows not done, as a run is most often loaded again.
    Button(ControlAt(chkNotDoneOnly)).SetChecked(true);
    Fill();
    ApplyLanguage();
    return true;
}

void PastRunsWindow::ShowModal() {
    if (!Hwnd()) return;  // its controls were never made
    RunModalFocused(owner_, ControlAt(gridRuns));
}

// Reads the runs anew and chooses the first. When the listing throws, runs stays empty and an
// empty view is still built, so view_ is set after this either way.
void PastRunsWindow::Fill() {
    std::vector<ListedRun> runs;
    unreadable_ = 0;
    try {
        runs = services_.records.List(&unreadable_);
    } catch (const std::exception& e) {
        boxes_.Show(S(IDS_PAST_LIST_FAILED) + AsAppError(e).Description(), kProgramTitle, MsgButtons::Ok);
    }
    view_ = std::make_unique<PastRunsView>(std::move(runs), services_.strings, services_.collation);
    const ListView list(ControlAt(gridRuns));
    // The new view must be in place before the count is set, as the control may then ask for cells
    // at once.
    list.SetItemCount(view_->Count());
    Choose(view_->Count() > 0 ? 0 : -1);
}

// Also runs when the language changes with the window open: the view rewrites its texts, and the
// list is redrawn because the control keeps none of them. view_ is still null until Fill has run,
// hence the test.
void PastRunsWindow::ApplyLanguage() {
    WindowBase::ApplyLanguage();
    SetWindowTextW(Hwnd(), W(S(IDS_PAST_RUNS_TITLE)));
    const ListView list(ControlAt(gridRuns));
    for (int i = 0; i < kColumnCount; ++i)
        list.SetColumnTitle(i, S(kPastRunColumns[static_cast<size_t>(i)].headerId));
    if (view_) view_->Rewrite();
    ShowCounts();
    InvalidateRect(list.Hwnd(), nullptr, TRUE);
}

// Tells how many runs the filter leaves out of the total, and mentions unreadable records only if
// there were some.
void PastRunsWindow::ShowCounts() {
    if (!view_) return;
    Text counts = FillIn(S(IDS_PAST_COUNTS), {ToDecimal(view_->Count()), ToDecimal(view_->Total())});
    if (unreadable_ > 0) counts += FillIn(S(IDS_PAST_UNREADABLE), {ToDecimal(static_cast<int64_t>(unreadable_))});
    SetControlText(lblCounts, counts);
}

// Null when nothing is selected: the search from -1 then gives -1, for which At must give null.
// The pointer leads into view_, so it is not to be kept across a Fill.
const ListedRun* PastRunsWindow::ChosenRun() const {
    if (!view_) return nullptr;
    return view_->At(ListView_GetNextItem(ControlAt(gridRuns), -1, LVNI_SELECTED));
}

// Makes `line` the only selected row; -1 leaves none. Index -1 in ListView_SetItemState means all
// items, which clears the old selection first. The buttons are set here directly, so they are
// right even if the control sends no LVN_ITEMCHANGED, as with an empty list.
void PastRunsWindow::Choose(int line) {
    const HWND list = ControlAt(gridRuns);
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (line >= 0) {
        ListView_SetItemState(list, line, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(list, line, FALSE);
    }
    EnableCommands();
}

void PastRunsWindow::EnableCommands() {
    const ListedRun* run = ChosenRun();
    Control(ControlAt(cmdOpenRecord)).Enable(run != nullptr);
    // A negative offset means the run has no place in the log to show.
    Control(ControlAt(cmdShowInLog)).Enable(run != nullptr && run->header.logOffset >= 0);
    Control(ControlAt(cmdLoad)).Enable(run != nullptr);
}

void PastRunsWindow::OpenRecord() {
    const ListedRun* run = ChosenRun();
    if (!run) return;
    const Text path = services_.records.RecordFile(*run);
    if (!services_.process.OpenWithItsProgram(path, services_.records.Folder()))
        boxes_.Show(FillIn(S(IDS_PAST_OPEN_FAILED), {path}), kProgramTitle, MsgButtons::Ok);
}

// Notepad gets the file CopyLogSection made in the temp folder, not the run log itself. No copy
// means the run's section was not found, which is told apart from a failure, which throws.
void PastRunsWindow::ShowInLog() {
    const ListedRun* run = ChosenRun();
    if (!run) return;
    try {
        const std::optional<Text> copy =
            CopyLogSection(services_.files, kRunLogPath, *run, view_->NextLogOffset(*run), TempFolder());
        if (!copy) {
            boxes_.Show(FillIn(S(IDS_PAST_NOT_IN_LOG), {run->header.id}), kProgramTitle, MsgButtons::Ok);
            return;
        }
        services_.process.OpenInNotepad(*copy);
    } catch (const std::exception& e) {
        boxes_.Show(S(IDS_PAST_LOG_FAILED) + AsAppError(e).Description(), kProgramTitle, MsgButtons::Ok);
    }
}

// Closes the window only when there are rows to hand over. After a read failure or a refusal it
// stays open with chosen_ untouched, so another run can be picked.
void PastRunsWindow::LoadIntoGrid() {
    const ListedRun* run = ChosenRun();
    if (!run) return;
    const bool notDoneOnly = Button(ControlAt(chkNotDoneOnly)).IsChecked();
    RowsToLoad load;
    try {
        load = RowsOfRun(services_.records, *run, notDoneOnly);
    } catch (const std::exception& e) {
        boxes_.Show(FillIn(S(IDS_PAST_READ_FAILED), {run->header.id}) + AsAppError(e).Description(), kProgramTitle,
                    MsgButtons::Ok);
        return;
    }
    if (load.refusal) {
        boxes_.Show(FillIn(S(*load.refusal == LoadRefusal::StillRunning ? IDS_PAST_STILL_RUNNING
                                                                          : IDS_PAST_NOTHING_TO_LOAD),
                           {run->header.id}),
                    kProgramTitle, MsgButtons::Ok);
        return;
    }
    // The run is copied, as `run` points into view_ and the caller reads the choice later.
    chosen_ = Load{.run = *run, .notDoneOnly = notDoneOnly, .rows = std::move(load.rows)};
    Close();
}

void PastRunsWindow::Close() {
    CloseModal(owner_);
}

void PastRunsWindow::OnDpiChanged() {
    PlaceControls([](int index) { return kControls[static_cast<size_t>(index)].rect; });
    const ListView list(ControlAt(gridRuns));
    for (int i = 0; i < kColumnCount; ++i) list.SetColumnWidth(i, Px(kPastRunColumns[static_cast<size_t>(i)].widthTwips));
}

LRESULT PastRunsWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        const int code = HIWORD(wp);
        // IDOK and IDCANCEL are what dialog keyboard handling sends for Enter and Esc, so they
        // close whatever the notification code is.
        if (id == IDOK || id == IDCANCEL || (id == ControlIdOf(cmdClose) && code == BN_CLICKED)) {
            Close();
            return 0;
        }
        // Clicks on other buttons, such as the "not done only" box, go on to the default handling;
        // that box is read only when loading.
        if (code == BN_CLICKED) {
            if (id == ControlIdOf(cmdOpenRecord)) OpenRecord();
            else if (id == ControlIdOf(cmdShowInLog)) ShowInLog();
            else if (id == ControlIdOf(cmdLoad)) LoadIntoGrid();
            else break;
            return 0;
        }
        if (id == ControlIdOf(txtFilter) && code == EN_CHANGE && view_) {
            const ListedRun* was = ChosenRun();
            const Text id0 = was ? was->header.id : Text();
            view_->SetFilter(Control(ControlAt(txtFilter)).GetText());
            ListView(ControlAt(gridRuns)).SetItemCount(view_->Count());
            const int line = id0.empty() ? -1 : view_->LineOf(id0);
            Choose(line >= 0 ? line : (view_->Count() > 0 ? 0 : -1));
            InvalidateRect(ControlAt(gridRuns), nullptr, TRUE);
            ShowCounts();
            return 0;
        }
        break;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lp);
        if (header->hwndFrom != ControlAt(gridRuns) || !view_) break;
        switch (header->code) {
        case LVN_GETDISPINFOW: {
            auto* info = reinterpret_cast<NMLVDISPINFOW*>(lp);
            const int column = info->item.iSubItem;
            if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0 && column >= 0 &&
                column < kColumnCount) {
                // The control lends a buffer of cchTextMax characters; lstrcpynW cuts longer text
                // to fit and ends it with a null.
                const Text& text = view_->Cell(info->item.iItem, kPastRunColumns[static_cast<size_t>(column)].column);
                lstrcpynW(info->item.pszText, Wide(text), info->item.cchTextMax);
            }
            return 0;
        }
        case LVN_COLUMNCLICK: {
            const int column = reinterpret_cast<const NMLISTVIEW*>(lp)->iSubItem;
            if (column < 0 || column >= kColumnCount) return 0;
            // As with the filter, the run is followed by its id, since sorting gives it another
            // line.
            const ListedRun* was = ChosenRun();
            const Text id0 = was ? was->header.id : Text();
            view_->SortBy(kPastRunColumns[static_cast<size_t>(column)].column);
            const ListView list(ControlAt(gridRuns));
            // Only the sorted column has an arrow; 0 takes it off the others. Descending() is read
            // after SortBy, which settles the direction.
            for (int i = 0; i < kColumnCount; ++i)
                list.SetSortArrow(i, i != column ? 0 : view_->Descending() ? HDF_SORTDOWN : HDF_SORTUP);
            if (!id0.empty()) Choose(view_->LineOf(id0));
            InvalidateRect(list.Hwnd(), nullptr, TRUE);
            return 0;
        }
        // Selection by mouse or keyboard arrives here and sets the buttons to match.
        case LVN_ITEMCHANGED: EnableCommands(); return 0;
        default: break;
        }
        break;
    }
    // Answered here, so that the default handling of WM_CLOSE, which destroys the window, does not
    // run.
    case WM_CLOSE: Close(); return 0;
    }
    return DefaultHandling(msg, wp, lp);
}

}  // namespace fw::ui
