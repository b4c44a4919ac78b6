#pragma once
// The record of every call that changes anything: one JSON line per call,
// kept in memory and appended to an output that another process may read
// while the server runs. Lines are only ever appended.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "StandIn.h"

namespace standin {

class Journal {
public:
    // Without an output the lines are kept in memory only.
    explicit Journal(std::unique_ptr<JournalOutput> output = nullptr) : output_(std::move(output)) {}

    // Writes {"t": wall-clock ms, "n": sequence number, ...fields}.
    void Append(const nlohmann::ordered_json& fields);
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::unique_ptr<JournalOutput> output_;
    std::vector<std::string> lines_;
};

}  // namespace standin
