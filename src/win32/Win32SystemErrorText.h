#pragma once
// ISystemErrorText over FormatMessageW: the system's message table, asked for
// the number itself and, for a Win32 error carried as an HRESULT, for its
// Win32 code too (some systems know only that form).
#include "platform/ErrorText.h"

namespace fw {

class Win32SystemErrorText : public ISystemErrorText {
public:
    Text For(int32_t number) override;
};

}  // namespace fw
