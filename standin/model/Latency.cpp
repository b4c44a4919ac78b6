/*
 * Decides how long a call has to wait, carries out the wait, and reads the setting from JSON or
 * from comma-separated text. Both readers split their patterns with ReadCallPattern, so For treats
 * them alike wherever they came from. For gives 0 to a call that no pattern names, and WaitFor
 * then returns at once.
 */
#include "Latency.h"

#include <chrono>
#include <thread>

#include "FaultRules.h"
#include "FixtureReading.h"

namespace standin {
namespace {

// Only a lone "*" is a wildcard; "Sub*" is compared letter by letter. Case is ignored for ASCII
// letters.
bool SameName(std::string_view pattern, std::string_view actual) {
    if (pattern == "*") return true;
    if (pattern.size() != actual.size()) return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(pattern[i]) != lower(actual[i])) return false;
    }
    return true;
}

}  // namespace

uint32_t Latency::For(std::string_view kind, std::string_view member) const {
    if (ms == 0 || on.empty()) return ms;
    // Kind and member must match in the same pattern: with only Subscriber.Get listed,
    // Subscriber.Put waits 0.
    for (const auto& [k, m] : on)
        if (SameName(k, kind) && SameName(m, member)) return ms;
    return 0;
}

void WaitFor(uint32_t ms) {
    using Clock = std::chrono::steady_clock;
    if (ms == 0) return;
    // Taken before the sleep, so a sleep that overshoots uses up the wait instead of adding to it.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
    // Sleep all but the last millisecond, then give the processor away until
    // the deadline.
    if (ms > 1) std::this_thread::sleep_for(std::chrono::milliseconds(ms - 1));
    while (Clock::now() < deadline) std::this_thread::yield();
}

Latency ReadLatency(const nlohmann::json& v, const std::string& where) {
    auto milliseconds = [&](const nlohmann::json& n) {
        // Negative numbers and fractions are not unsigned and fail here; the range is tested in 64
        // bits, before the cast could cut a large number down.
        if (!n.is_number_unsigned() || n.get<uint64_t>() > 60000)
            fixture::Bad(where, "milliseconds from 0 to 60000 expected");
        return static_cast<uint32_t>(n.get<uint64_t>());
    };
    Latency latency;
    if (v.is_number()) {
        latency.ms = milliseconds(v);
        return latency;
    }
    fixture::RequireObject(v, where);
    bool hasMs = false;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.key() == "ms") {
            latency.ms = milliseconds(it.value());
            hasMs = true;
        } else if (it.key() == "on") {
            if (!it.value().is_array()) fixture::Bad(where, "on: a list of \"Kind.Member\" expected");
            for (const auto& pattern : it.value()) {
                if (!pattern.is_string()) fixture::Bad(where, "on: a list of \"Kind.Member\" expected");
                latency.on.push_back(ReadCallPattern(pattern.get<std::string>(), where));
            }
        } else if (it.key() != "comment") {
            fixture::Bad(where, "unknown field '" + it.key() + "'");
        }
    }
    // With "on" alone the wait would stay 0 and the patterns would do nothing.
    if (!hasMs) fixture::Bad(where, "needs \"ms\"");
    return latency;
}

Latency LatencyFromText(uint32_t ms, std::string_view patterns) {
    Latency latency;
    latency.ms = ms;
    size_t at = 0;
    while (at < patterns.size()) {
        size_t comma = patterns.find(',', at);
        if (comma == std::string_view::npos) comma = patterns.size();
        const std::string one(patterns.substr(at, comma - at));
        // Empty pieces are passed over, so "A.B,,C.D" gives two patterns.
        if (!one.empty()) latency.on.push_back(ReadCallPattern(one, "latency"));
        at = comma + 1;
    }
    return latency;
}

}  // namespace standin
