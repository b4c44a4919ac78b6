#pragma once
#include "platform/ProcessControl.h"

namespace fw {

class Win32ProcessControl : public IProcessControl {
public:
    void EndProgram() override;
};

}  // namespace fw
