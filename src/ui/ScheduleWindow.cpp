/*
 * Makes scheduled tasks from a selection handed over at Create, and lists and manages the tasks
 * there are. Compose turns the selection and the run and output choices into arguments_, which
 * CreateTask later builds the definition from; an empty arguments_ means there is nothing to
 * create. Scheduler calls run inside Try, which turns exceptions into a message box, and Refresh
 * then reads the list again so that it shows what the scheduler holds. The list control asks for
 * its cells from tasks_, and the chosen task is identified by name because its line may change.
 */
#include "ui/ScheduleWindow.h"

#include "platform/AppError.h"
#include "program/ScheduledTask.h"
#include "ui/Controls.h"
#include "win32/WideText.h"

namespace fw::ui {
namespace {

using namespace fw::schedwin;

// Indexed by the entry chosen in comRepeat, so the order must match kRepeatEntries.
constexpr TaskRepeat kRepeats[] = {TaskRepeat::Once, TaskRepeat::Daily, TaskRepeat::Weekly};

// Several refusals share a message because they concern the same box. The return after the switch
// answers for a value outside the enum.
int RefusalText(TaskRefusal refusal) {
    switch (refusal) {
        case TaskRefusal::NoName:
        case TaskRefusal::NameNotAllowed: return IDS_TASK_REFUSED_NAME;
        case TaskRefusal::DateNotValid:
        case TaskRefusal::NoWeekday: return IDS_TASK_REFUSED_DATE;
        case TaskRefusal::TimeNotValid: return IDS_TASK_REFUSED_TIME;
    }
    return IDS_TASK_REFUSED_NAME;
}

// Tomorrow, as the date box takes it.
Text Tomorrow() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    FILETIME file{};
    SystemTimeToFileTime(&now, &file);
    // FILETIME comes in two 32-bit halves; the union joins them for 64-bit arithmetic.
    ULARGE_INTEGER t{};
    t.LowPart = file.dwLowDateTime;
    t.HighPart = file.dwHighDateTime;
    // FILETIME counts units of 100 ns, ten million to the second, so this adds 86,400 seconds, or
    // 864,000,000,000 units. The conversion back carries into month and year: 31 December gives 1
    // January of the next year. Local time goes in and comes out unconverted, so the result is the
    // local calendar's next day.
    t.QuadPart += 24ULL * 60 * 60 * 10'000'000;
    file.dwLowDateTime = t.LowPart;
    file.dwHighDateTime = t.HighPart;
    SYSTEMTIME next{};
    FileTimeToSystemTime(&file, &next);
    wchar_t text[16];
    swprintf(text, 16, L"%04u-%02u-%02u", next.wYear, next.wMonth, next.wDay);
    return FromWide(text);
}

// Puts a space for the "T" between date and time: "YYYY-MM-DDThh:mm" has it at index 10, after the
// ten characters of the date. No time gives an empty cell, and text in another form is shown as it
// is.
Text Shown(const std::optional<Text>& when) {
    if (!when) return Text();
    Text t = *when;
    if (t.size() > 10 && t[10] == u'T') t[10] = u' ';
    return t;
}

}  // namespace

ScheduleWindow::ScheduleWindow(HINSTANCE instance, Services services)
    : WindowBase(instance, services.boxes, services.strings, services.languageId), services_(std::move(services)) {}

ScheduleWindow::~ScheduleWindow() {
    if (Hwnd()) DestroyWindow(Hwnd());
}

// Sets up the boxes in an order that matters: ApplyLanguage fills the two combo boxes, so their
// entries can be selected only after it, and Compose needs the run choice and the output path in
// place. Returns false, with no controls made, when the window itself cannot be created.
bool ScheduleWindow::Create(HWND owner, UnattendedSelection selection) {
    owner_ = owner;
    selection_ = std::move(selection);
    if (!CreateBaseWindow({.className = kClassName,
                           .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
                           .exStyle = WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME,
                           .owner = owner,
                           .caption = L"Ferrowind"}))
        return false;
    CreateControls(kControls, kFirstControlId);
    SizeClientTo(kClientWidth, kClientHeight);
    PlaceControls([](int index) { return kControls[static_cast<size_t>(index)].rect; });
    const ListView list(ControlAt(gridTasks));
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (int i = 0; i < static_cast<int>(std::size(kTaskColumns)); ++i)
        list.InsertColumn(i, Text(), Px(kTaskColumns[static_cast<size_t>(i)].widthTwips));
    // The password is shown as dots and goes to Task Scheduler alone.
    SendMessageW(ControlAt(txtPassword), EM_SETPASSWORDCHAR, 0x25CF, 0);
    SetControlText(txtOut, selection_.outPath);
    SetControlText(txtName, u"Ferrowind");
    SetControlText(txtDate, Tomorrow());
    SetControlText(txtTime, u"02:00");
    ApplyLanguage();
    ComboBox(ControlAt(comRun)).Select(selection_.lampsOff ? 1 : 0);
    // Entry 1 is Daily, by the order of kRepeats.
    ComboBox(ControlAt(comRepeat)).Select(1);
    Compose();
    Refresh();
    return true;
}

void ScheduleWindow::ShowModal() {
    if (!Hwnd()) return;  // its controls were never made
    RunModalFocused(owner_, ControlAt(txtName));
}

void ScheduleWindow::ApplyLanguage() {
    WindowBase::ApplyLanguage();
    SetWindowTextW(Hwnd(), W(S(IDS_SCHEDULE_TITLE)));
    // Clearing a box loses its selection, so the index is noted and put back; the entries keep
    // their order in each language. On the first filling nothing is selected (-1), and entry 0 is
    // taken.
    const auto refill = [&](Id id, std::span<const int> entries) {
        const ComboBox box(ControlAt(id));
        const int chosen = box.Selected();
        box.Clear();
        for (int entry : entries) box.Add(S(entry));
        box.Select(chosen < 0 ? 0 : chosen);
    };
    refill(comRun, cmdlinewin::kRunEntries);
    refill(comRepeat, kRepeatEntries);
    const ListView list(ControlAt(gridTasks));
    for (int i = 0; i < static_cast<int>(std::size(kTaskColumns)); ++i)
        list.SetColumnTitle(i, S(kTaskColumns[static_cast<size_t>(i)].headerId));
    InvalidateRect(list.Hwnd(), nullptr, TRUE);
}

// Keeps arguments_, the command shown and the Create button in step. When ArgumentsFor gives no
// argument list, all three are emptied or disabled together, so no task can be made from an
// earlier choice.
void ScheduleWindow::Compose() {
    const UnattendedChoice choice =
        ChoiceOf(ComboBox(ControlAt(comRun)).Selected(), TrimBlanks(Control(ControlAt(txtOut)).GetText()));
    const auto args = ArgumentsFor(selection_, choice, nullptr);
    if (const auto* a = std::get_if<std::vector<Text>>(&args)) {
        arguments_ = *a;
        // The box only shows the command; CreateTask works from arguments_, not from this text.
        SetControlText(txtCommand, ProcessArguments(arguments_));
    } else {
        arguments_.clear();
        SetControlText(txtCommand, Text());
    }
    Control(ControlAt(cmdCreate)).Enable(!arguments_.empty());
}

// Runs a scheduler call and tells whether it went through. A std::exception becomes a message box
// and false, so callers can carry on with their own clean-up or refresh.
bool ScheduleWindow::Try(const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        boxes_.Show(S(IDS_TASK_FAILED) + AsAppError(e).Description(), kProgramTitle, MsgButtons::Ok);
        return false;
    }
}

void ScheduleWindow::Refresh() {
    // Read before tasks_ is replaced, since the name is looked up there.
    const std::optional<Text> chosen = ChosenTask();
    std::vector<TaskStatus> listed;
    // A failed listing leaves the list empty and not with rows that may no longer hold.
    if (!Try([&] { listed = services_.scheduler.List(); })) listed.clear();
    tasks_ = std::move(listed);
    const ListView list(ControlAt(gridTasks));
    list.SetItemCount(static_cast<int>(tasks_.size()));
    for (size_t i = 0; i < tasks_.size(); ++i)
        if (chosen && tasks_[i].definition.name == *chosen)
            ListView_SetItemState(list.Hwnd(), static_cast<int>(i), LVIS_SELECTED | LVIS_FOCUSED,
                                  LVIS_SELECTED | LVIS_FOCUSED);
    InvalidateRect(list.Hwnd(), nullptr, TRUE);
}

// Works in stages, each of which can end it with a message and the entries left as typed: date and
// time are read, then TaskDefinitionFor accepts or refuses the whole, and only then is the
// password fetched and the task registered.
void ScheduleWindow::CreateTask() {
    if (arguments_.empty()) return;
    const std::optional<TaskDate> date = ReadTaskDate(Control(ControlAt(txtDate)).GetText());
    const std::optional<TaskTime> time = ReadTaskTime(Control(ControlAt(txtTime)).GetText());
    if (!date || !time) {
        // When both are wrong the date is named first.
        boxes_.Show(S(date ? IDS_TASK_REFUSED_TIME : IDS_TASK_REFUSED_DATE), kProgramTitle, MsgButtons::Ok);
        return;
    }
    const int repeat = ComboBox(ControlAt(comRepeat)).Selected();
    // An index outside the three entries falls back to 1, Daily. The weekday is taken from the
    // start date, so a weekly task repeats on the day it first runs.
    TaskChoice choice{.name = Control(ControlAt(txtName)).GetText(),
                      .repeat = kRepeats[repeat < 0 || repeat > 2 ? 1 : repeat],
                      .year = date->year,
                      .month = date->month,
                      .day = date->day,
                      .hour = time->hour,
                      .minute = time->minute,
                      .weekdays = WeekdayOf(date->year, date->month, date->day),
                      .account = Control(ControlAt(txtAccount)).GetText()};
    // A negative row count is raised to 0 before the cast, as size_t would turn -1 into a huge
    // number.
    const auto made = TaskDefinitionFor(
        choice, {.program = selection_.programPath,
                 .arguments = TaskArguments(arguments_, choice.name),
                 .subscribers = static_cast<size_t>(std::max(selection_.rows, 0)),
                 .secondsPerSubscriber = selection_.secondsPerSubscriber});
    if (const auto* refusal = std::get_if<TaskRefusal>(&made)) {
        boxes_.Show(S(RefusalText(*refusal)), kProgramTitle, MsgButtons::Ok);
        return;
    }
    // Because Try returns false where the call throws a std::exception, the wipe and the emptied
    // box below follow a failed registration too; the password must then be typed again.
    Text password = Control(ControlAt(txtPassword)).GetText();
    const bool registered = Try([&] { services_.scheduler.Register(std::get<TaskDefinition>(made), password); });
    // Kept here no longer than the call.
    SecureZeroMemory(password.data(), password.size() * sizeof(char16_t));
    SetControlText(txtPassword, Text());
    if (registered) Refresh();
}

// Gives the name by value, so it still holds after Refresh has replaced tasks_. The range test
// covers both no selection (-1) and a line beyond the present tasks.
std::optional<Text> ScheduleWindow::ChosenTask() const {
    const int at = ListView_GetNextItem(ControlAt(gridTasks), -1, LVNI_SELECTED);
    if (at < 0 || at >= static_cast<int>(tasks_.size())) return std::nullopt;
    return tasks_[static_cast<size_t>(at)].definition.name;
}

// Carries out an action that needs only the task's name, passed as a member pointer such as
// &ITaskScheduler::RunNow. The list is refreshed even after a failure, as the task may have
// changed or gone meanwhile.
void ScheduleWindow::OnTask(void (ITaskScheduler::*action)(const Text&)) {
    const std::optional<Text> name = ChosenTask();
    if (!name) return;
    Try([&] { (services_.scheduler.*action)(*name); });
    Refresh();
}

// Separate from OnTask because the scheduler's call takes the flag as well as the name.
void ScheduleWindow::SetEnabled(bool enabled) {
    const std::optional<Text> name = ChosenTask();
    if (!name) return;
    Try([&] { services_.scheduler.SetEnabled(*name, enabled); });
    Refresh();
}

// Asks first, naming the task; only Yes goes on to delete it.
void ScheduleWindow::DeleteTask() {
    const std::optional<Text> name = ChosenTask();
    if (!name) return;
    if (boxes_.Show(FillIn(S(IDS_TASK_DELETE_ASK), {*name}), kProgramTitle, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    OnTask(&ITaskScheduler::Delete);
}

// The row must be within tasks_, which the WM_NOTIFY branch checks before calling. Column numbers
// follow the order of kTaskColumns, so moving a column there means changing the cases here.
Text ScheduleWindow::CellText(int row, int column) const {
    const TaskStatus& t = tasks_[static_cast<size_t>(row)];
    switch (column) {
        case 0: return t.definition.name;
        // A disabled task still shows its trigger, with the disabled mark in front.
        case 1: return (t.enabled ? Text() : S(IDS_TASK_DISABLED)) + TriggerText(t.definition.trigger, strings_);
        case 2: return Shown(t.nextRun);
        case 3: return Shown(t.lastRun);
        case 4: return LastResultText(t, strings_);
        default: return Text();
    }
}

void ScheduleWindow::Close() {
    CloseModal(owner_);
}

void ScheduleWindow::OnDpiChanged() {
    PlaceControls([](int index) { return kControls[static_cast<size_t>(index)].rect; });
}

LRESULT ScheduleWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        const int code = HIWORD(wp);
        if (id == IDOK || id == IDCANCEL || (id == ControlIdOf(cmdClose) && code == BN_CLICKED)) {
            Close();
            return 0;
        }
        if (code == BN_CLICKED) {
            if (id == ControlIdOf(cmdCreate)) CreateTask();
            else if (id == ControlIdOf(cmdRunNow)) OnTask(&ITaskScheduler::RunNow);
            else if (id == ControlIdOf(cmdEnable)) SetEnabled(true);
            else if (id == ControlIdOf(cmdDisable)) SetEnabled(false);
            else if (id == ControlIdOf(cmdDelete)) DeleteTask();
            else break;
            return 0;
        }
        // Only these two boxes change the command. Name, date, time, repeat and account are read
        // when the task is created, so they need no handling here.
        if ((id == ControlIdOf(comRun) && code == CBN_SELCHANGE) || (id == ControlIdOf(txtOut) && code == EN_CHANGE)) {
            Compose();
            return 0;
        }
        break;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lp);
        if (header->hwndFrom == ControlAt(gridTasks) && header->code == LVN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMLVDISPINFOW*>(lp);
            // The line is tested against tasks_ because the control keeps its own count, which
            // Refresh updates only after tasks_ has been replaced.
            if ((info->item.mask & LVIF_TEXT) && info->item.pszText && info->item.cchTextMax > 0 &&
                info->item.iItem >= 0 && info->item.iItem < static_cast<int>(tasks_.size())) {
                const Text text = CellText(info->item.iItem, info->item.iSubItem);
                lstrcpynW(info->item.pszText, Wide(text), info->item.cchTextMax);
            }
            return 0;
        }
        break;
    }
    // Takes the same way out as the Close button, in place of the default handling, which would
    // destroy the window.
    case WM_CLOSE: Close(); return 0;
    }
    return DefaultHandling(msg, wp, lp);
}

}  // namespace fw::ui
