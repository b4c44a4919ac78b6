// Filling the grid from the all-subscribers source at 100,000 subscribers,
// through the stand-in model: the whole add command, the cost per 1,000
// rows at the start and at the end of the fill (the duplicate test must not
// make later rows dearer), and the heap each row holds.
//   grid_fill_bench [subscribers]
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "BenchPlatform.h"
#include "model/Generator.h"

namespace {

using bench::Clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

size_t HeapInUse() { return mallinfo2().uordblks; }

}  // namespace

int main(int argc, char** argv) {
    const uint32_t count = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 100000;
    const auto server = standin::Server::FromJson(standin::GenerateFixture({.subscribers = count, .seed = 1}));
    const fw::ObjectRef session = bench::OpenSession(server->NewDirectoryManager());

    bench::Window window;
    bench::Quiet quiet;
    fw::ICodePage& codePage = quiet;
    fw::LibraryHandle library = 0;
    fw::StringTable strings(quiet, quiet, library);
    bench::NoFiles files;
    fw::SelectionLists lists;
    const fw::Text home;

    // The whole command, as the button runs it.
    {
        bench::CodeUnitOrder order;
        fw::SubscriberGrid grid(order, strings);
        const fw::GridModel& model = grid.Model();
        const size_t heapBefore = HeapInUse();
        const auto start = Clock::now();
        fw::Pacer pacer(quiet, quiet);
        fw::RunAddCommand({}, {session, home, lists, grid, strings, files, codePage, pacer, window});
        const double ms = MsSince(start);
        const int rows = model.RowCount();
        std::printf("add command, all subscribers: %d rows in %.0f ms (%.2f ms per 1,000)\n", rows, ms,
                    ms * 1000 / rows);
        std::printf("heap held by the grid: %.0f bytes per row\n",
                    static_cast<double>(HeapInUse() - heapBefore) / rows);
    }

    // The same fill offered row by row, timed per block of 1,000 offers.
    bench::CodeUnitOrder order;
    fw::SubscriberGrid grid(order, strings);
    const fw::DirectoryRoot root(fw::Invoke(session, u"Root").AsObject());
    const fw::ObjectRef items = fw::Items(root.Subscribers());
    fw::Invoke(items, u"Restrict", {fw::Variant(0x616B000B), fw::Variant(int16_t{1}), fw::Variant(true)});
    std::vector<double> blocks;
    int offered = 0;
    auto blockStart = Clock::now();
    fw::ForEachInEnumerator(items, [&](const fw::ObjectRef& ref) {
        const fw::Subscriber s(ref);
        grid.AddSubscriberRow(s, s.GetCallHandler());
        if (++offered % 1000 == 0) {
            blocks.push_back(MsSince(blockStart));
            blockStart = Clock::now();
        }
    });
    // Medians, so a pause of the machine (or the stand-in's first walk)
    // does not pass for a trend.
    const size_t tenth = std::max<size_t>(blocks.size() / 10, 1);
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double first = median({blocks.begin(), blocks.begin() + static_cast<long>(tenth)});
    const double last = median({blocks.end() - static_cast<long>(tenth), blocks.end()});
    std::printf("per 1,000 offers (median): first tenth %.2f ms, last tenth %.2f ms, ratio %.2f\n", first, last,
                last / first);
    return 0;
}
