#pragma once
// An internet client serving one body in chunks of scripted sizes, and
// recording what was asked of it: the open's agent and access type, the
// address, every read's requested size, and the handles closed.
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "platform/Internet.h"

namespace fw {

class FakeInternet : public IInternet {
public:
    static constexpr InternetHandle kSession = 11;
    static constexpr InternetHandle kUrl = 22;

    std::string body;
    std::deque<size_t> chunkSizes;  // bytes given per read, front first; then as much as asked
    bool endless = false;           // the body repeats for ever
    bool openFails = false;
    bool openUrlFails = false;

    Text agent;
    int accessType = -1;
    Text address;
    std::vector<size_t> readSizes;
    std::vector<InternetHandle> closed;
    size_t bytesServed = 0;

    InternetHandle Open(TextView a, int access) override {
        agent = Text(a);
        accessType = access;
        return openFails ? 0 : kSession;
    }
    InternetHandle OpenUrl(InternetHandle session, TextView url) override {
        address = Text(url);
        return openUrlFails || session != kSession ? 0 : kUrl;
    }
    size_t Read(InternetHandle url, char* buffer, size_t size) override {
        readSizes.push_back(size);
        if (url != kUrl || body.empty()) return 0;
        size_t n = size;
        if (!chunkSizes.empty()) {
            n = std::min(n, chunkSizes.front());
            chunkSizes.pop_front();
        }
        for (size_t i = 0; i < n; ++i, ++pos_) {
            if (pos_ == body.size()) {
                if (!endless) return i;
                pos_ = 0;
            }
            buffer[i] = body[pos_];
            ++bytesServed;
        }
        return n;
    }
    void Close(InternetHandle handle) override { closed.push_back(handle); }

private:
    size_t pos_ = 0;
};

}  // namespace fw
