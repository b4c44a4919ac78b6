#pragma once
// The platform's internet client as the update check uses it: handles are
// opaque numbers, 0 meaning none. Failures are not raised: an open that
// fails gives 0, a read that fails reads nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Text.h"

namespace fw {

using InternetHandle = uintptr_t;

// Access type 0: the system's preconfigured settings, proxy included.
inline constexpr int kInternetAccessPreconfig = 0;

class IInternet {
public:
    virtual ~IInternet() = default;
    virtual InternetHandle Open(TextView agent, int accessType) = 0;
    // No extra headers, no flags (a cached answer is accepted), context 0.
    virtual InternetHandle OpenUrl(InternetHandle internet, TextView address) = 0;
    // Reads at most `size` bytes of the body into `buffer`; the count read,
    // 0 at the end of the body or on failure.
    virtual size_t Read(InternetHandle url, char* buffer, size_t size) = 0;
    virtual void Close(InternetHandle handle) = 0;
};

}  // namespace fw
