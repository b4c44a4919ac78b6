/*
 * Takes the program from its first server checks to a shown main window, and reports how that
 * ended as a StartupOutcome. Run calls CheckServer, then OpenSession, which fills the selection
 * lists and shows the window, and only after that the update script. Objects made on the way are
 * stored in values_ at once, so later steps and callers of Values() find them there. Failures
 * before and after the directory session begins are caught separately because they show different
 * messages.
 */
#include "app/Startup.h"

#include "core/Directory.h"
#include "core/PropertyTags.h"
#include "core/ServerProgIds.h"
#include "localize/FerrowindResCONST.h"

namespace fw {
namespace {

// These keys are read under HKEY_LOCAL_MACHINE. Registry key names ignore case, so the SOFTWARE
// and Software spellings reach the same branch.
constexpr char kSystemParametersKey[] = "SOFTWARE\\Ostrel\\SystemParameters\\1.0";
constexpr char kConnectorValue[] = "ZellProgID";
constexpr char kIntegration1Key[] = "SOFTWARE\\Ostrel\\Tarn\\1.0\\Initialization\\Integrations\\Integration1";
constexpr char kIntegration2Key[] = "SOFTWARE\\Ostrel\\Tarn\\1.0\\Initialization\\Integrations\\Integration2";
constexpr char kInitializationKey[] = "Software\\Ostrel\\Tarn\\1.0\\initialization";
constexpr char kSwitchFileValue[] = "Switch Configuration File";

// An entry whose alias or display name cannot be read is left out of its
// list: the server is running, and one unreadable entry is no reason to end
// the program.
void AddListEntry(BoundList& list, const ObjectRef& entry, int32_t displayTag) {
    const DirObject o(entry);
    Text alias, display;
    // Both texts are read before Add, so a failure on the second cannot leave half an entry in the
    // list.
    try {
        alias = o.Get(tag::Alias).AsText();
        display = o.Get(displayTag).AsText();
    } catch (const std::exception&) {
        return;
    }
    list.Add(alias, display);
}

// Thrown out of a list walk when the stop request came; not an error.
struct WalkStopped {};

}  // namespace

// WalkStopped does not derive from std::exception, so handlers for ordinary failures let it
// through to its own catch in Run. Call this only beneath that try block.
void Startup::StopIfAsked() const {
    if (stopRequested_ && stopRequested_()) throw WalkStopped{};
}

void Startup::Message(TextView text) { boxes_.Show(text, kProgramTitle, MsgButtons::Ok); }

ObjectRef Startup::ServerControl() {
    // The object is stored only once creation succeeds. CheckServer makes it, and OpenSession gets
    // the same one back.
    if (!values_.serverControl) values_.serverControl = com_.CreateObject(kServerControlProgId);
    return values_.serverControl;
}

StartupOutcome Startup::Run() {
    try {
        host_.InitializeLanguages();
        host_.ApplyLanguage();
        if (!CheckServer()) return StartupOutcome::EndNow;
    } catch (const std::exception& failure) {
        // Not the logon error path: the directory was never opened.
        const AppError e = AsAppError(failure);
        Message(strings_.Load(IDS_ERROR_IN_FORMLOAD) + u" " + ToDecimal(e.Number()) + u" - " +
                e.Description());
        return StartupOutcome::EndNow;
    }
    // Has no initial value: each handler below returns, so the code after them runs only when
    // OpenSession has set it.
    StartupOutcome outcome;
    try {
        outcome = OpenSession();
    } catch (const WalkStopped&) {
        return StartupOutcome::Stopped;
    } catch (const std::exception& failure) {
        const AppError e = AsAppError(failure);
        Message(strings_.Load(IDS_CANNOT_LOG_ON));
        Message(strings_.Load(IDS_ERROR_EQUALS) + e.Description());
        return StartupOutcome::EndNow;
    }
    // The script hook is silent: none of its failures may reach the error
    // path above or end the program.
    if (outcome == StartupOutcome::Started) {
        try {
            host_.LaunchUpdateScript();
        } catch (...) {
        }
    }
    return outcome;
}

bool Startup::CheckServer() {
    // Only recorded here; OpenSession and FillSwitchList act on it later.
    values_.serverVersion = GetServerVersion(registry_);

    if (Invoke(ServerControl(), u"GetState").AsInt32() != kServerStateRunning) {
        Message(strings_.Load(IDS_MERVANE_MUST_BE_RUNNING));
        return false;
    }

    const Text connector =
        registry_.RegReadValue(kHKeyLocalMachine, kSystemParametersKey, kConnectorValue, kRegSelectText, Variant())
            .AsText();
    if (EqualsNoCase(connector, kDominoConnectorProgId)) {
        Message(strings_.Load(IDS_EXCHANGE_ONLY));
        return false;
    }
    return true;
}

// Each object comes from the one before: manager, session, root. The order of the steps is
// therefore fixed.
StartupOutcome Startup::OpenSession() {
    values_.directoryManager = com_.CreateObject(kDirectoryManagerProgId);
    Invoke(values_.directoryManager, u"Initialize", {Variant(ObjectRef())});
    values_.directorySession = Invoke(values_.directoryManager, u"CreatePelmSession").AsObject();
    Invoke(values_.directorySession, u"Configure", {Variant(int16_t{3})});

    const DirectoryRoot root(Invoke(values_.directorySession, u"Root").AsObject());
    values_.homeServerId = TrimBlanks(LocalServerProperty(root.LocalServer(), tag::HomeServerId).AsText());

    // By now the session exists, so this ends through ShutDown and not EndNow. Major 2 stops here,
    // while 3 goes on to the lists.
    if (values_.serverVersion.Major < 3) {
        Message(strings_.Load(IDS_VERSION_TOO_OLD));
        return StartupOutcome::ShutDown;
    }

    StopIfAsked();
    ForEachItem(root.ClassesOfService(), [&](const ObjectRef& cos) {
        StopIfAsked();
        AddListEntry(lists_.classesOfService, cos, tag::CosDisplayName);
    });
    ForEachItem(root.DistributionLists(), [&](const ObjectRef& dl) {
        StopIfAsked();
        AddListEntry(lists_.distributionLists, dl, tag::DisplayName);
    });
    // The last point where a stop request counts; the switch list, notifier and window follow
    // without asking again.
    StopIfAsked();
    FillSwitchList();

    values_.notifier = Invoke(ServerControl(), u"GetComponent", {Variant(u"Notifier")}).AsObject();

    // Must come before ShowMainWindow, which shows the grid as its model stands.
    grid_.ClearGrid();

    host_.ShowMainWindow();
    return StartupOutcome::Started;
}

void Startup::FillSwitchList() {
    auto readText = [&](const std::string& key, const char* value) {
        return registry_.RegReadValue(kHKeyLocalMachine, key, value, kRegSelectText, Variant()).AsText();
    };
    auto& switches = lists_.switches;
    // From major 4 on there are one or two entries: the first integration is read unconditionally,
    // the second only if its key exists.
    if (values_.serverVersion.Major >= 4) {
        switches.push_back(readText(kIntegration1Key, "DisplayName"));
        if (registry_.RegKeyExists(kHKeyLocalMachine, kIntegration2Key))
            switches.push_back(readText(kIntegration2Key, "DisplayName"));
        return;
    }
    // Version 3: one entry per "switch" subkey, in the registry's order. A
    // missing key, or one without subkeys, raises and ends start-up.
    for (const Text& name : registry_.RegEnumSubKeys(kHKeyLocalMachine, kInitializationKey)) {
        if (!ContainsNoCase(name, u"switch")) continue;
        // The registry calls take narrow key paths, so the wide subkey name is converted first. A
        // subkey Switch1 gives kInitializationKey, a backslash, then Switch1.
        const std::string subkey = std::string(kInitializationKey) + "\\" + codePage_.ToAnsi(TrimBlanks(name));
        switches.push_back(readText(subkey, kSwitchFileValue));
    }
}

}  // namespace fw
