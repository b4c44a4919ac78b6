#include "Journal.h"

#include <chrono>
#include <cstdio>

#include "StandIn.h"

namespace standin {
namespace {

// Open, write, close for each line: a reader in another process then sees
// whole lines, and nothing holds the file between calls.
bool AppendToFile(const std::string& path, const std::string& line) {
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return false;
    const bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

Journal::Journal(std::string path) : path_(std::move(path)) {
    if (!path_.empty() && !AppendToFile(path_, std::string()))
        throw fw::AppError(kErrFixtureFile,
                           fw::FromUtf8("Cannot append to the journal file " + path_));
}

void Journal::Append(const nlohmann::ordered_json& fields) {
    nlohmann::ordered_json line;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    line["t"] = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    line["n"] = lines_.size() + 1;
    for (const auto& [key, value] : fields.items()) line[key] = value;
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // A failed write must not change what the caller sees of the server;
    // the line stays in memory.
    if (!path_.empty()) AppendToFile(path_, text + "\n");
    lines_.push_back(std::move(text));
}

}  // namespace standin
