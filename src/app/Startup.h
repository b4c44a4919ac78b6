#pragma once
// Start-up of the main window: the server checks, the directory session held
// for the life of the process, and the selection lists. The window itself
// (captions, showing it, the update hook) is reached through IStartupHost.
#include <functional>
#include <utility>

#include "core/MervaneVersion.h"
#include "core/RegistryAPI.h"
#include "localize/StringTable.h"
#include "platform/ComFactory.h"
#include "platform/MessageBoxes.h"
#include "selection/SubscriberGrid.h"
#include "selection/SelectionLists.h"

namespace fw {

// Values made during start-up and held until the program ends.
struct StartupValues {
    VersionRecord serverVersion{};
    ObjectRef serverControl;  // made on first use
    ObjectRef directoryManager;
    ObjectRef directorySession;
    Text homeServerId;
    ObjectRef notifier;
};

class IStartupHost {
public:
    virtual ~IStartupHost() = default;
    virtual void InitializeLanguages() = 0;
    virtual void ApplyLanguage() = 0;
    // Shows the window with the lists and grid as the models hold them and
    // puts the focus on optSubscriberAll.
    virtual void ShowMainWindow() = 0;
    virtual void LaunchUpdateScript() = 0;
};

enum class StartupOutcome {
    Started,   // window shown, session and notifier held
    EndNow,    // end the program at once
    ShutDown,  // end through ShutDown
    Stopped,   // the stop request came during the list walks: end, nothing acted on
};

inline constexpr int32_t kServerStateRunning = 32;
inline constexpr char16_t kDominoConnectorProgId[] = u"QLDsDomino.QlZellDomino.1";

class Startup {
public:
    Startup(IComFactory& com, RegistryAPI& registry, ICodePage& codePage, StringTable& strings,
            IMessageBoxes& boxes, IStartupHost& host, SelectionLists& lists, SubscriberGrid& grid)
        : com_(com), registry_(registry), codePage_(codePage), strings_(strings), boxes_(boxes), host_(host),
          lists_(lists), grid_(grid) {}

    // The Load event of frmMain; runs once per process.
    StartupOutcome Run();

    const StartupValues& Values() const { return values_; }
    // Asked between two entries of the list walks (the console's Ctrl+C);
    // none: start-up is never stopped.
    void StopWhen(std::function<bool()> stopRequested) { stopRequested_ = std::move(stopRequested); }

private:
    ObjectRef ServerControl();
    bool CheckServer();            // the server checks; false when start-up must end
    StartupOutcome OpenSession();  // session, lists, notifier, window
    void FillSwitchList();
    void Message(TextView text);
    void StopIfAsked() const;

    IComFactory& com_;
    RegistryAPI& registry_;
    ICodePage& codePage_;
    StringTable& strings_;
    IMessageBoxes& boxes_;
    IStartupHost& host_;
    SelectionLists& lists_;
    SubscriberGrid& grid_;
    StartupValues values_;
    std::function<bool()> stopRequested_;
};

}  // namespace fw
