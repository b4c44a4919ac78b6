// A resync or lamp-off logout run natively over the stand-in model, the
// notifier answering late, with the real clock: its time against the least
// it could take (the server calls' own time plus one wait per K
// subscribers: 0.2 s a resync, 0.5 s a forced lamp), and the projection of
// its time per subscriber to 100,000.
//   in_flight_bench resync|lamps K [rows] [latency ms]
// rows: the first so many ticked rows of the 1,000-subscriber directory
// (884 rows; fewer keep a run of one at a time short). Prints one line of
// key=value figures. Built against a tree without subscribers in flight,
// K must be 1 (bench/in-flight-run.sh builds one to compare with).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "BenchPlatform.h"
#include "model/Generator.h"

#if __has_include("operations/InFlightSetting.h")
#define FERROWIND_IN_FLIGHT 1
#endif

namespace {

using bench::Clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Times each call into the server, so that the run's own cost and its
// waits can be told apart from the server's.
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

// The window's pump as the program's: a wait rests until its deadline (no
// message ever comes) instead of spinning.
struct RestingPump : bench::Quiet {
    void WaitForMessage(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    bool InputMayBePending() override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "resync") != 0 && std::strcmp(argv[1], "lamps") != 0)) {
        std::fprintf(stderr, "usage: in_flight_bench resync|lamps K [rows] [latency ms]\n");
        return 2;
    }
    const bool lamps = std::strcmp(argv[1], "lamps") == 0;
    const int inFlight = std::atoi(argv[2]);
    const int wanted = argc > 3 ? std::atoi(argv[3]) : 1 << 30;
    const uint32_t latency = argc > 4 ? static_cast<uint32_t>(std::atoi(argv[4])) : 2;
#ifndef FERROWIND_IN_FLIGHT
    if (inFlight != 1) {
        std::fprintf(stderr, "this tree keeps one subscriber in flight only\n");
        return 2;
    }
#endif

    const auto server = standin::Server::FromJson(standin::GenerateFixture({.subscribers = 1000, .seed = 1}));
    Clock::duration serverTime{};
    const fw::ObjectRef session =
        bench::OpenSession(std::make_shared<TimedObject>(server->NewDirectoryManager(), serverTime));
    const fw::ObjectRef notifier = fw::Invoke(std::make_shared<TimedObject>(server->NewServerControl(), serverTime),
                                              u"GetComponent", {fw::Variant(u"Notifier")})
                                       .AsObject();

    bench::Window window;
    RestingPump quiet;
    fw::LibraryHandle library = 0;
    fw::StringTable strings(quiet, quiet, library);
    bench::NoFiles files;
    fw::RunLog log(files, quiet, quiet, quiet);
    bench::CodeUnitOrder order;
    fw::SubscriberGrid grid(order, strings);
    const fw::GridModel& model = grid.Model();
    fw::SelectionLists lists;
    const fw::Text home;
    fw::RunAddCommand({}, {session, home, lists, grid, strings, files, quiet, log.Pacing(), window});
    int kept = 0;
    for (int r = 1; r <= model.RowCount(); ++r)
        if (model.Ticked(r) && ++kept > wanted) grid.SetTick(r, false);
    const int rows = model.TickedCount();

    server->SetLatency(latency, "NotifierService.*");
    serverTime = {};
    const auto start = Clock::now();
#ifdef FERROWIND_IN_FLIGHT
    const fw::RunOptions options{.lampsOff = lamps, .subscribersInFlight = inFlight};
#else
    const fw::RunOptions options{.lampsOff = lamps};
#endif
    const fw::RunServices services{session, notifier, model, grid, window, log, quiet, quiet};
    const fw::RunOutcome outcome = lamps ? fw::RunLogout(options, services) :
#ifdef FERROWIND_IN_FLIGHT
                                         fw::RunResync(options, services);
#else
                                         fw::RunResync(services);
#endif
    const double total = Seconds(Clock::now() - start);
    const double calls = Seconds(serverTime);
    // A subscriber waits once (its lamp only when its lamp string is sent);
    // every K subscribers' waits can overlap.
    const double wait = lamps ? 0.5 : 0.2;
    const int64_t waiting = lamps ? outcome.summary.done : outcome.summary.done + outcome.summary.failed;
    const double least = calls + std::ceil(static_cast<double>(waiting) / inFlight) * wait;
    std::printf("run=%s in_flight=%d rows=%d waits=%lld latency_ms=%u total_s=%.3f calls_s=%.3f least_s=%.3f "
                "ratio=%.3f per_row_ms=%.3f projected_100k_min=%.1f\n",
                argv[1], inFlight, rows, static_cast<long long>(waiting), latency, total, calls, least,
                total / least, total / rows * 1e3, total / rows * 100000 / 60);
    return 0;
}
