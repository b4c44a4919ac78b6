// A logout run over every ticked row of a generated directory (lamps not
// forced), natively through the stand-in model, with the log written to a
// real file: the run's own time per subscriber beyond the server's calls,
// early and late in the run, the log's size and its write rate.
//   logout_run_bench [subscribers] [log file]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "BenchPlatform.h"
#include "model/Generator.h"

namespace {

using bench::Clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Wraps every object the server hands out and times each call into it, so
// the run's own cost can be told apart from the server's.
class TimedObject : public fw::LateObject {
public:
    TimedObject(fw::ObjectRef inner, Clock::duration& spent) : inner_(std::move(inner)), spent_(spent) {}
    fw::Variant Call(fw::TextView member, fw::CallKind kind, std::span<fw::Arg> args) override {
        for (auto& a : args)
            if (auto* o = std::get_if<fw::ObjectRef>(&a.value.Raw()))
                if (auto* t = dynamic_cast<TimedObject*>(o->get())) *o = t->inner_;
        const auto start = Clock::now();
        fw::Variant v = inner_->Call(member, kind, args);
        spent_ += Clock::now() - start;
        if (auto* o = std::get_if<fw::ObjectRef>(&v.Raw()); o && *o)
            return fw::Variant(fw::ObjectRef(std::make_shared<TimedObject>(*o, spent_)));
        return v;
    }

private:
    fw::ObjectRef inner_;
    Clock::duration& spent_;
};

// The run log on a real file, one write per line as on Windows.
class DiskFiles : public bench::NoFiles {
public:
    explicit DiskFiles(std::string path) : path_(std::move(path)) {}
    void OpenAppend(fw::FileNumber, const fw::Text&) override { out_.open(path_, std::ios::app | std::ios::binary); }
    void WriteLine(fw::FileNumber, std::string_view bytes) override {
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out_.write("\r\n", 2);
        out_.flush();
        ++lines;
    }
    void Close(fw::FileNumber) override { out_.close(); }
    long lines = 0;

private:
    std::string path_;
    std::ofstream out_;
};

}  // namespace

int main(int argc, char** argv) {
    const uint32_t count = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 10000;
    const std::string logPath = argc > 2 ? argv[2] : "logout_run_bench.log";
    std::filesystem::remove(logPath);

    const auto server = standin::Server::FromJson(standin::GenerateFixture({.subscribers = count, .seed = 1}));
    Clock::duration serverTime{};
    const fw::ObjectRef session =
        bench::OpenSession(std::make_shared<TimedObject>(server->NewDirectoryManager(), serverTime));
    const fw::ObjectRef notifier = fw::Invoke(std::make_shared<TimedObject>(server->NewServerControl(), serverTime),
                                              u"GetComponent", {fw::Variant(u"Notifier")})
                                       .AsObject();

    bench::Window window;
    bench::Quiet quiet;
    fw::LibraryHandle library = 0;
    fw::StringTable strings(quiet, quiet, library);
    DiskFiles files(logPath);
    fw::RunLog log(files, quiet, quiet, quiet);
    bench::CodeUnitOrder order;
    fw::SubscriberGrid grid(order, strings);
    const fw::GridModel& model = grid.Model();
    fw::SelectionLists lists;
    const fw::Text home;
    fw::RunAddCommand({}, {session, home, lists, grid, strings, files, quiet, log.Pacing(), window});
    const int rows = model.RowCount();

    serverTime = {};
    const auto start = Clock::now();
    fw::RunLogout({}, {session, notifier, model, grid, window, log, quiet, quiet});
    const double total = Seconds(Clock::now() - start);
    const double server_s = Seconds(serverTime);
    const auto bytes = std::filesystem::file_size(logPath);

    std::printf("logout run over %d ticked rows: %.3f s, of which server calls %.3f s\n", rows, total, server_s);
    std::printf("run's own time per subscriber: %.1f us\n", (total - server_s) / rows * 1e6);
    if (window.marks.size() >= 2) {
        const double first = Seconds(window.marks[1] - window.marks[0]);
        const double last = Seconds(window.marks.back() - window.marks[window.marks.size() - 2]);
        std::printf("per 1,000 rows (server included): second block %.1f ms, last block %.1f ms\n", first * 1e3,
                    last * 1e3);
    }
    std::printf("log: %ld lines, %.2f MB, %.0f lines/s, %.1f MB/s\n", files.lines, bytes / 1e6,
                files.lines / total, bytes / 1e6 / total);
    return 0;
}
