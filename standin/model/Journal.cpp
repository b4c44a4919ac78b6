#include "Journal.h"

#include <chrono>
#include <cstdio>

namespace standin {
namespace {

// Kept open: a line costs one write, and the flush after it puts the whole
// line in the file before the call returns.
class JournalStream final : public JournalOutput {
public:
    explicit JournalStream(std::FILE* file) : file_(file) {}
    ~JournalStream() override { std::fclose(file_); }
    JournalStream(const JournalStream&) = delete;
    JournalStream& operator=(const JournalStream&) = delete;

    bool Append(std::string_view line) override {
        const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size();
        return std::fflush(file_) == 0 && written;
    }

private:
    std::FILE* file_;
};

}  // namespace

std::unique_ptr<JournalOutput> OpenJournalStream(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file)
        throw fw::AppError(kErrFixtureFile,
                           fw::FromUtf8("Cannot append to the journal file " + path));
    return std::make_unique<JournalStream>(file);
}

void Journal::Append(const nlohmann::ordered_json& fields) {
    // {"t": ..., "n": ..., then the fields' own text without its brace.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::string text = "{\"t\":" +
                       std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) +
                       ",\"n\":" + std::to_string(lines_.size() + 1);
    const std::string rest = fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (rest.size() > 2) text += ',';
    text.append(rest, 1);
    // A failed write must not change what the caller sees of the server;
    // the line stays in memory.
    if (output_) {
        text += '\n';
        output_->Append(text);
        text.pop_back();
    }
    lines_.push_back(std::move(text));
}

}  // namespace standin
