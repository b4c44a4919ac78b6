#pragma once
// The one stand-in server of this process. It is loaded from the fixture and
// journal paths that the setup tool wrote into the configuration key, when a
// client creates its first object, and kept until the module unloads.
//
// State switches ("standin-setup --state NAME" writes the value "State" and
// then moves the StateCounter) reach a running client: before each object
// creation and each call from a client the host reads the counter, rereads
// the value when it moved, and calls SwitchState once for each new name. A
// request that has returned thus holds for every call that starts after it.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "com/LateDispatch.h"
#include "com/RegistryViews.h"
#include "com/StateCounter.h"
#include "model/StandIn.h"

namespace standin::com {

class ServerHost {
public:
    ServerHost();
    ~ServerHost();
    ServerHost(const ServerHost&) = delete;
    ServerHost& operator=(const ServerHost&) = delete;

    // Makes one of the server's objects for a client (loading the server
    // first), as the IDispatch that stands for it. Raises fw::AppError.
    using Maker = fw::ObjectRef (standin::Server::*)();
    IDispatch* CreateObject(Maker maker);

private:
    std::shared_ptr<standin::Server> Load();
    void CheckState();
    void ApplyLatency();

    std::shared_ptr<DispatchHost> host_;  // its lock guards everything below
    std::shared_ptr<standin::Server> server_;
    std::unique_ptr<StateCounter> requests_;  // opened with the server
    std::unique_ptr<StateCounter> lateAnswers_;  // moved by each call answered late
    std::optional<LONG> seen_;                // the count the value was last read at
    std::wstring applied_;                    // the last state switched to
    std::wstring latencyApplied_;             // the last latency set, as "ms|patterns"
};

// The host of this module.
ServerHost& TheServerHost();

}  // namespace standin::com
