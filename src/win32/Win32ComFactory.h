#pragma once
// CreateObject over COM: ProgID to CLSID, then an in-process or local server's
// IDispatch, wrapped as a DispatchObject.
#include "platform/ComFactory.h"

namespace fw {

class Win32ComFactory : public IComFactory {
public:
    ObjectRef CreateObject(TextView progId) override;
};

}  // namespace fw
