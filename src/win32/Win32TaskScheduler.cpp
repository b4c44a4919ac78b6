/*
 * Registers, lists, starts, switches and deletes scheduled tasks through Task Scheduler's COM
 * objects. No connection is kept: each public method connects anew, opens the task folder and
 * works from there, so nothing is shared between calls. Failures of the main steps are thrown
 * through Check, while details read back for a listing fall back to defaults when a getter fails.
 * A definition goes in as XML and is read back through the object model, apart from the weekdays,
 * which come from the XML again.
 */
#include "win32/Win32TaskScheduler.h"

#include <windows.h>
#include <taskschd.h>

#include "platform/TaskXml.h"
#include "win32/ComError.h"
#include "win32/ComPtr.h"
#include "win32/VariantConvert.h"
#include "win32/WideText.h"

namespace fw {
namespace {

void Check(HRESULT hr) {
    // FAILED tests for negative values, so success codes other than S_OK pass without an
    // exception.
    if (FAILED(hr)) throw ErrorInfoFailure(hr);
}

Bstr BstrOf(TextView text) { return Bstr(ToBstr(text)); }

// The result must not go to VariantClear, which would free a string that the Bstr still owns.
VARIANT TextVariant(const Bstr& text) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = text.Get();  // borrowed: the Bstr outlives the call
    return v;
}

// VT_EMPTY stands for an argument left out; four of them make Connect use the local computer and
// the caller's own account.
VARIANT Empty() {
    VARIANT v;
    VariantInit(&v);
    return v;
}

ComPtr<ITaskService> Connected() {
    ComPtr<ITaskService> service;
    Check(CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                           reinterpret_cast<void**>(service.Receive())));
    // A service object answers no other request until it is connected, so callers get it only
    // after this step.
    Check(service->Connect(Empty(), Empty(), Empty(), Empty()));
    return service;
}

// The folder, made when asked and missing.
ComPtr<ITaskFolder> Folder(ITaskService& service, bool create) {
    ComPtr<ITaskFolder> folder;
    const Bstr path = BstrOf(kTaskFolder);
    const HRESULT hr = service.GetFolder(path.Get(), folder.Receive());
    if (SUCCEEDED(hr)) return folder;
    // Check throws here for certain, since hr has failed. Only a missing folder with create set
    // goes on; something like access denied is reported even then.
    if (!create || (hr != HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) && hr != HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)))
        Check(hr);
    ComPtr<ITaskFolder> root;
    const Bstr rootPath = BstrOf(u"\\");
    Check(service.GetFolder(rootPath.Get(), root.Receive()));
    Check(root->CreateFolder(path.Get(), Empty(), folder.Receive()));
    return folder;
}

// The service and folder pointers are released on return; the task's own reference keeps it
// usable. A missing folder or task throws.
ComPtr<IRegisteredTask> Task(const Text& name) {
    ComPtr<ITaskService> service = Connected();
    ComPtr<ITaskFolder> folder = Folder(*service.Get(), false);
    ComPtr<IRegisteredTask> task;
    const Bstr bname = BstrOf(name);
    Check(folder->GetTask(bname.Get(), task.Receive()));
    return task;
}

// A time of Task Scheduler's as local "YYYY-MM-DDThh:mm:ss"; none for 0
// (never) or a time it cannot tell.
std::optional<Text> TimeText(DATE date) {
    SYSTEMTIME t{};
    // DATE 0 is 30 December 1899, used for "never"; the year test also drops other placeholder
    // dates from before 1980.
    if (date == 0 || !VariantTimeToSystemTime(date, &t) || t.wYear < 1980) return std::nullopt;
    // The text takes 19 characters and a terminator, well within 32.
    wchar_t buffer[32];
    swprintf(buffer, 32, L"%04u-%02u-%02uT%02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    return FromWide(buffer);
}

// Runs a getter that hands out a BSTR, which the Bstr then holds. A failure and a null string both
// give an empty text, so one missing property does not spoil the rest.
template <class Get>
Text TextOf(Get get) {
    Bstr value;
    if (FAILED(get(value.Receive())) || !value.Get()) return Text();
    return FromBstr(value.Get());
}

// What Task Scheduler keeps of the definition; parts it does not report
// stay as a default definition has them.
TaskDefinition ReadBack(IRegisteredTask& registered) {
    TaskDefinition out;
    out.name = TextOf([&](BSTR* b) { return registered.get_Name(b); });
    ComPtr<ITaskDefinition> def;
    // Without a definition only the name can be told, so the caller still gets an entry for the
    // task.
    if (FAILED(registered.get_Definition(def.Receive())) || !def) return out;

    ComPtr<IRegistrationInfo> info;
    if (SUCCEEDED(def->get_RegistrationInfo(info.Receive())) && info)
        out.description = TextOf([&](BSTR* b) { return info->get_Description(b); });

    ComPtr<IPrincipal> principal;
    if (SUCCEEDED(def->get_Principal(principal.Receive())) && principal) {
        out.userId = TextOf([&](BSTR* b) { return principal->get_UserId(b); });
        TASK_LOGON_TYPE logon = TASK_LOGON_SERVICE_ACCOUNT;
        // Any logon type other than a stored password reads back as ServiceAccount.
        if (SUCCEEDED(principal->get_LogonType(&logon)))
            out.logon = logon == TASK_LOGON_PASSWORD ? TaskLogon::Password : TaskLogon::ServiceAccount;
        TASK_RUNLEVEL_TYPE level = TASK_RUNLEVEL_LUA;
        if (SUCCEEDED(principal->get_RunLevel(&level))) out.highestRunLevel = level == TASK_RUNLEVEL_HIGHEST;
    }

    ComPtr<ITaskSettings> settings;
    if (SUCCEEDED(def->get_Settings(settings.Receive())) && settings) {
        TASK_INSTANCES_POLICY policy = TASK_INSTANCES_PARALLEL;
        if (SUCCEEDED(settings->get_MultipleInstances(&policy))) out.ignoreNewInstance = policy == TASK_INSTANCES_IGNORE_NEW;
        out.timeLimit = TextOf([&](BSTR* b) { return settings->get_ExecutionTimeLimit(b); });
    }

    ComPtr<IActionCollection> actions;
    ComPtr<IAction> action;
    // Task Scheduler's collections count from 1, so this takes the first action; further ones are
    // not read.
    if (SUCCEEDED(def->get_Actions(actions.Receive())) && actions && SUCCEEDED(actions->get_Item(1, action.Receive())) &&
        action) {
        // An action of another kind does not offer IExecAction, and then program, arguments and
        // directory keep their defaults.
        if (ComPtr<IExecAction> exec = action.As<IExecAction>(IID_IExecAction)) {
            out.program = TextOf([&](BSTR* b) { return exec->get_Path(b); });
            out.arguments = TextOf([&](BSTR* b) { return exec->get_Arguments(b); });
            out.workingDirectory = TextOf([&](BSTR* b) { return exec->get_WorkingDirectory(b); });
        }
    }

    ComPtr<ITriggerCollection> triggers;
    ComPtr<ITrigger> trigger;
    if (SUCCEEDED(def->get_Triggers(triggers.Receive())) && triggers &&
        SUCCEEDED(triggers->get_Item(1, trigger.Receive())) && trigger) {
        TASK_TRIGGER_TYPE2 type = TASK_TRIGGER_TIME;
        // Only weekly and daily triggers are told apart; a trigger of any other type reads as
        // Once.
        if (SUCCEEDED(trigger->get_Type(&type)))
            out.trigger.repeat = type == TASK_TRIGGER_WEEKLY  ? TaskRepeat::Weekly
                                 : type == TASK_TRIGGER_DAILY ? TaskRepeat::Daily
                                                              : TaskRepeat::Once;
        out.trigger.start = TextOf([&](BSTR* b) { return trigger->get_StartBoundary(b); });
        // The XML is fetched only for weekly triggers, the one repeat for which weekdays are
        // filled in.
        if (out.trigger.repeat == TaskRepeat::Weekly)
            out.trigger.weekdays = WeekdaysInTaskXml(TextOf([&](BSTR* b) { return registered.get_Xml(b); }));
    }
    return out;
}

// States are translated by name rather than by a cast, so a value outside the list becomes
// Unknown.
TaskState StateOf(TASK_STATE state) {
    switch (state) {
        case TASK_STATE_DISABLED: return TaskState::Disabled;
        case TASK_STATE_QUEUED: return TaskState::Queued;
        case TASK_STATE_READY: return TaskState::Ready;
        case TASK_STATE_RUNNING: return TaskState::Running;
        default: return TaskState::Unknown;
    }
}

// The names of the folder's tasks from the files Task Scheduler keeps them
// in: Wine's collection of registered tasks counts nothing (E_NOTIMPL).
std::vector<Text> TaskFilesIn(const Text& folder) {
    wchar_t system[MAX_PATH] = {};
    const UINT n = GetSystemDirectoryW(system, MAX_PATH);
    // With the system directory C:\Windows\System32 and the folder \Ferrowind the pattern is
    // C:\Windows\System32\Tasks\Ferrowind\*.
    const Text pattern = FromWide(system, n) + u"\\Tasks" + folder + u"\\*";
    std::vector<Text> names;
    WIN32_FIND_DATAW found{};
    const HANDLE find = FindFirstFileW(reinterpret_cast<const wchar_t*>(pattern.c_str()), &found);
    // A missing directory or one with no match gives an empty list, not an error. FindClose must
    // not be called in this case.
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        // Leaves out subfolders, and with them the "." and ".." entries.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(FromWide(found.cFileName));
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

// Each property is asked for on its own, and a failed getter leaves that field at its default, so
// a partly readable task is still listed.
TaskStatus StatusOf(IRegisteredTask& task) {
    TaskStatus status{.definition = ReadBack(task)};
    TASK_STATE state = TASK_STATE_UNKNOWN;
    if (SUCCEEDED(task.get_State(&state))) status.state = StateOf(state);
    VARIANT_BOOL enabled = VARIANT_TRUE;
    if (SUCCEEDED(task.get_Enabled(&enabled))) status.enabled = enabled != VARIANT_FALSE;
    DATE when = 0;
    if (SUCCEEDED(task.get_NextRunTime(&when))) status.nextRun = TimeText(when);
    // Cleared so that the next run time cannot pass for the last one.
    when = 0;
    if (SUCCEEDED(task.get_LastRunTime(&when))) status.lastRun = TimeText(when);
    LONG result = 0;
    if (SUCCEEDED(task.get_LastTaskResult(&result))) status.lastResult = static_cast<int32_t>(result);
    return status;
}

}  // namespace

// Creates the task or replaces one of the same name, making the folder first when it is missing.
// The password is passed on only for the Password logon; otherwise that argument stays empty.
void Win32TaskScheduler::Register(const TaskDefinition& task, const Text& password) {
    ComPtr<ITaskService> service = Connected();
    ComPtr<ITaskFolder> folder = Folder(*service.Get(), true);
    const Bstr name = BstrOf(task.name);
    const Bstr xml = BstrOf(TaskXml(task));
    const Bstr user = BstrOf(task.userId);
    Bstr secret = BstrOf(password);
    VARIANT passwordArg = Empty();
    if (task.logon == TaskLogon::Password) passwordArg = TextVariant(secret);
    ComPtr<IRegisteredTask> registered;
    // The result is kept and not checked at once: Check may throw, and the password's buffer has
    // to be wiped before that.
    const HRESULT hr = folder->RegisterTask(
        name.Get(), xml.Get(), TASK_CREATE_OR_UPDATE, TextVariant(user), passwordArg,
        task.logon == TaskLogon::Password ? TASK_LOGON_PASSWORD : TASK_LOGON_SERVICE_ACCOUNT, Empty(),
        registered.Receive());
    // The password leaves no copy here.
    if (secret.Get()) SecureZeroMemory(secret.Get(), SysStringByteLen(secret.Get()));
    Check(hr);
}

std::vector<TaskStatus> Win32TaskScheduler::List() {
    ComPtr<ITaskService> service = Connected();
    ComPtr<ITaskFolder> folder;
    const Bstr path = BstrOf(kTaskFolder);
    const HRESULT hr = service->GetFolder(path.Get(), folder.Receive());
    // The folder is made by the first Register, so a missing one simply means no tasks. List does
    // not create it.
    if (hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || hr == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)) return {};
    Check(hr);
    ComPtr<IRegisteredTaskCollection> tasks;
    // The flag includes hidden tasks, which would otherwise be left out.
    Check(folder->GetTasks(TASK_ENUM_HIDDEN, tasks.Receive()));
    LONG count = 0;
    const HRESULT counted = tasks->get_Count(&count);
    std::vector<TaskStatus> out;
    if (counted == E_NOTIMPL) {
        for (const Text& name : TaskFilesIn(kTaskFolder)) {
            ComPtr<IRegisteredTask> task;
            const Bstr bname = BstrOf(name);
            // A file may have no task the service can open; such a name is skipped and the others
            // are still listed.
            if (SUCCEEDED(folder->GetTask(bname.Get(), task.Receive())) && task) out.push_back(StatusOf(*task.Get()));
        }
        return out;
    }
    Check(counted);
    // The index runs from 1 to count inclusive, and get_Item takes it as a VT_I4 variant.
    for (LONG i = 1; i <= count; ++i) {
        VARIANT index;
        VariantInit(&index);
        V_VT(&index) = VT_I4;
        V_I4(&index) = i;
        ComPtr<IRegisteredTask> task;
        // A task that cannot be fetched, for instance because it was deleted after the count, is
        // passed over.
        if (SUCCEEDED(tasks->get_Item(index, task.Receive())) && task) out.push_back(StatusOf(*task.Get()));
    }
    return out;
}

void Win32TaskScheduler::RunNow(const Text& name) {
    ComPtr<IRunningTask> running;
    // Returns once the start is accepted; the running instance is not waited for, and its pointer
    // is dropped here.
    Check(Task(name)->Run(Empty(), running.Receive()));
}

void Win32TaskScheduler::SetEnabled(const Text& name, bool enabled) {
    Check(Task(name)->put_Enabled(enabled ? VARIANT_TRUE : VARIANT_FALSE));
}

// Opens the folder without creating it, so deleting from a missing folder throws, as does deleting
// an unknown task.
void Win32TaskScheduler::Delete(const Text& name) {
    ComPtr<ITaskService> service = Connected();
    ComPtr<ITaskFolder> folder = Folder(*service.Get(), false);
    const Bstr bname = BstrOf(name);
    Check(folder->DeleteTask(bname.Get(), 0));
}

}  // namespace fw
