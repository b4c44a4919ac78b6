// The shown-rows view's own work at 100,000 subscribers, without the window
// or the locale: the keystrokes of a filter typed and erased, the counts
// beside the grid, header sorts (text columns by one key a row, here in
// code-unit order; under Wine bench_grid.exe times them with the locale's
// keys) and a row added to a sorted grid.
//   shown_rows_bench [subscribers]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchPlatform.h"
#include "model/Generator.h"
#include "selection/ShownRows.h"

namespace {

using bench::Clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

template <class Act>
double Timed(Act act) {
    const auto start = Clock::now();
    act();
    return MsSince(start);
}


}  // namespace

int main(int argc, char** argv) {
    const uint32_t count =
        argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 100000;
    const auto server =
        standin::Server::FromJson(standin::GenerateFixture({.subscribers = count, .seed = 1}));
    const fw::ObjectRef session = bench::OpenSession(server->NewDirectoryManager());
    bench::Window window;
    bench::Quiet quiet;
    fw::LibraryHandle library = 0;
    fw::StringTable strings(quiet, quiet, library);
    bench::NoFiles files;
    fw::SelectionLists lists;
    const fw::Text home;
    bench::CodeUnitOrder order;
    fw::SubscriberGrid grid(order, strings);
    fw::Pacer pacer(quiet, quiet);
    fw::RunAddCommand({}, {session, home, lists, grid, strings, files, quiet, pacer, window});

    // The view over the rows the add filled, alone, so a row can be added below.
    fw::GridModel model = grid.Model();
    fw::ShownRows view(model, order);
    view.Follow();
    std::printf("rows=%d", model.RowCount());
    // Best of five rounds, so a pause of the machine does not count.
    constexpr int kRounds = 5;
    const fw::Text word = u"keller12";
    std::vector<double> typed(word.size(), 1e9), erased(word.size(), 1e9);
    double counts = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        for (size_t n = 1; n <= word.size(); ++n)
            typed[n - 1] = std::min(typed[n - 1], Timed([&] {
                                        view.SetFilter({word.substr(0, n), fw::ShowRows::All});
                                    }));
        for (size_t n = word.size(); n-- > 0;)
            erased[n] = std::min(erased[n], Timed([&] {
                                     view.SetFilter({word.substr(0, n), fw::ShowRows::All});
                                 }));
        counts = std::min(counts, Timed([&] { (void)view.Counts(); }));
    }
    std::printf(
        " filter_first_key_ms=%.2f filter_key_max_ms=%.2f filter_erase_max_ms=%.2f counts_ms=%.2f",
        typed[0], *std::max_element(typed.begin(), typed.end()),
        *std::max_element(erased.begin(), erased.end()), counts);
    for (const char16_t* key : {u"extension", u"alias", u"displayname"}) {
        const int col = fw::GridColumnOf(key);
        double up = 1e9, down = 1e9;
        for (int round = 0; round < kRounds; ++round) {
            fw::ShownRows sorted(model, order);
            up = std::min(up, Timed([&] { sorted.SortBy(col); }));
            down = std::min(down, Timed([&] { sorted.SortBy(col); }));
        }
        std::printf(" sort_%s_ms=%.2f sort_%s_desc_ms=%.2f", fw::ToUtf8(key).c_str(), up,
                    fw::ToUtf8(key).c_str(), down);
    }
    // One more row, added to a grid sorted by its alias.
    view.SortBy(fw::GridColumnOf(u"alias"));
    const int row = model.AddRow(u"x");
    model.SetCell(row, fw::GridColumnOf(u"alias"), u"mmiddle");
    std::printf(" add_one_sorted_ms=%.2f\n", Timed([&] { view.Follow(); }));
    return 0;
}
