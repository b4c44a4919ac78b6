#pragma once
// The internet client over WinINet's 8-bit functions.
#include <map>

#include "platform/Internet.h"

namespace fw {

class Win32Internet : public IInternet {
public:
    // A page gets this long from the opening of its address to arrive: a
    // server that trickles bytes on for ever cannot hold the window for hours.
    static constexpr unsigned kPageMilliseconds = 30000;
    explicit Win32Internet(unsigned pageMilliseconds = kPageMilliseconds) : pageMilliseconds_(pageMilliseconds) {}

    InternetHandle Open(TextView agent, int accessType) override;
    InternetHandle OpenUrl(InternetHandle internet, TextView address) override;
    size_t Read(InternetHandle url, char* buffer, size_t size) override;
    void Close(InternetHandle handle) override;

private:
    unsigned pageMilliseconds_;
    std::map<InternetHandle, unsigned long long> deadlines_;  // per address handle, in GetTickCount64 time
};

}  // namespace fw
