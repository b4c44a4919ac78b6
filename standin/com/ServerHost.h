#pragma once
// The one stand-in server of this process. It is loaded from the fixture and
// journal paths that the setup tool wrote into the configuration key, when a
// client creates its first object, and kept until the module unloads.
//
// State switches ("standin-setup --state NAME" writes the value "State")
// reach a running client: before each object creation and each call from a
// client the host looks at the value, at once when the key has signalled a
// change and otherwise at most every 100 ms, and calls SwitchState once for
// each new name.
#include <windows.h>

#include <memory>
#include <string>

#include "com/LateDispatch.h"
#include "com/RegistryViews.h"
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
    void WatchConfig();

    std::shared_ptr<DispatchHost> host_;  // its lock guards everything below
    std::shared_ptr<standin::Server> server_;
    RegKey watched_;
    HANDLE changed_ = nullptr;  // auto-reset; set by the registry when the key changes
    bool armed_ = false;
    ULONGLONG lastCheck_ = 0;
    std::wstring applied_;  // the last state switched to
};

// The host of this module.
ServerHost& TheServerHost();

}  // namespace standin::com
