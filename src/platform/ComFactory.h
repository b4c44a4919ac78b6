#pragma once
#include "platform/LateObject.h"

namespace fw {

// CreateObject(ProgID): the only way the tool reaches the server's libraries.
class IComFactory {
public:
    virtual ~IComFactory() = default;
    // Raises AppError with the HRESULT when the object cannot be made.
    virtual ObjectRef CreateObject(TextView progId) = 0;
};

}  // namespace fw
