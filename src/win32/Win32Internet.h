#pragma once
// The internet client over WinINet's 8-bit functions.
#include "platform/Internet.h"

namespace fw {

class Win32Internet : public IInternet {
public:
    InternetHandle Open(TextView agent, int accessType) override;
    InternetHandle OpenUrl(InternetHandle internet, TextView address) override;
    size_t Read(InternetHandle url, char* buffer, size_t size) override;
    void Close(InternetHandle handle) override;
};

}  // namespace fw
