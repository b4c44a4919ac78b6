#pragma once
// The record of every call that changes anything: one JSON line per call,
// appended to a file that another process may read while the server runs,
// and kept in memory. Lines are only ever appended.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace standin {

class Journal {
public:
    // An empty path keeps the lines in memory only. A path that cannot be
    // opened for appending raises AppError (kErrFixtureFile).
    explicit Journal(std::string path);

    // Writes {"t": wall-clock ms, "n": sequence number, ...fields}.
    void Append(const nlohmann::ordered_json& fields);
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::string path_;
    std::vector<std::string> lines_;
};

}  // namespace standin
