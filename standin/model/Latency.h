#pragma once
// A slow server: every call, or the calls of the members named, waits this
// long before it is answered, as a real server on a busy network does. The
// journal is the same as without it. The fixture's "latency" section sets it
// and the setup tool can override it while clients run.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace standin {

struct Latency {
    uint32_t ms = 0;
    // "Kind.Member" patterns as kind and member, either "*"; none: every call.
    std::vector<std::pair<std::string, std::string>> on;

    // The wait for a call of this kind's member.
    uint32_t For(std::string_view kind, std::string_view member) const;
};

// Waits `ms` milliseconds as closely as the system allows: a plain sleep
// overshoots by a fraction of a millisecond (about a fifth of a 2 ms wait
// under Wine), which a client's own cost per call would hide behind.
void WaitFor(uint32_t ms);

// 2, or {"ms": 2, "on": ["NotifierService.*", "Subscriber.Get"]}.
Latency ReadLatency(const nlohmann::json& value, const std::string& where);
// The setup tool's form: milliseconds and "Kind.Member" patterns separated
// by commas (empty: every call). A bad one raises kErrBadFixture.
Latency LatencyFromText(uint32_t ms, std::string_view patterns);

}  // namespace standin
