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

#include "core/Directory.h"
#include "model/Generator.h"
#include "model/StandIn.h"
#include "selection/AddCommand.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

size_t HeapInUse() { return mallinfo2().uordblks; }

struct NullWindow : fw::IGridView, fw::ISelectionView {
    void Repaint() override {}
    void RepaintRow(int) override {}
    void SetRedraw(bool) override {}
    void SetUsersInGrid(const fw::Text&) override {}
    void EnableLogOut(bool) override {}
    void EnableResync(bool) override {}
    fw::SelectionInput ReadSelection() override { return {}; }
    void SetHourglass(bool) override {}
    void ResetToAllSubscribers() override {}
};

struct NoBoxes : fw::IMessageBoxes {
    fw::MsgResult Show(fw::TextView, fw::TextView, fw::MsgButtons) override { return fw::MsgResult::Ok; }
};

struct NoResources : fw::IResourceStrings {
    int LoadText(fw::LibraryHandle, uint32_t, char16_t*, int) override { return 0; }
    fw::Text BuiltInString(uint32_t) override { return u"text"; }
};

struct NoFiles : fw::IFiles {
    fw::FileNumber FreeFile() override { return 1; }
    void OpenAppend(fw::FileNumber, const fw::Text&) override {}
    void WriteLine(fw::FileNumber, std::string_view) override {}
    void Close(fw::FileNumber) override {}
    std::string ReadAllBytes(const fw::Text&) override { return {}; }
    std::vector<fw::Text> ListFolder(const fw::Text&) override { return {}; }
    fw::Text ProgramFolder() override { return {}; }
    fw::Text ProgramFileName() override { return {}; }
};

struct Latin1 : fw::ICodePage {
    std::string ToAnsi(fw::TextView t) override { return std::string(t.begin(), t.end()); }
    fw::Text FromAnsi(std::string_view b) override { return fw::Text(b.begin(), b.end()); }
    int AnsiCode(char16_t c) override { return c; }
};

fw::ObjectRef OpenSession(standin::Server& server) {
    const fw::ObjectRef manager = server.NewDirectoryManager();
    fw::Invoke(manager, u"Initialize", {fw::Variant(fw::ObjectRef())});
    return fw::Invoke(manager, u"CreatePelmSession").AsObject();
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t count = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 100000;
    const auto server = standin::Server::FromJson(standin::GenerateFixture({.subscribers = count, .seed = 1}));
    const fw::ObjectRef session = OpenSession(*server);

    NullWindow window;
    NoBoxes boxes;
    NoResources resources;
    fw::LibraryHandle library = 0;
    fw::StringTable strings(resources, boxes, library);
    NoFiles files;
    Latin1 codePage;
    fw::SelectionLists lists;
    const fw::Text home;

    // The whole command, as the button runs it.
    {
        fw::GridModel model;
        fw::SubscriberGrid grid(model, window);
        const size_t heapBefore = HeapInUse();
        const auto start = Clock::now();
        fw::RunAddCommand({session, home, lists, grid, window, boxes, strings, files, codePage});
        const double ms = MsSince(start);
        const int rows = model.Rows() - 1;
        std::printf("add command, all subscribers: %d rows in %.0f ms (%.2f ms per 1,000)\n", rows, ms,
                    ms * 1000 / rows);
        std::printf("heap held by the grid: %.0f bytes per row\n",
                    static_cast<double>(HeapInUse() - heapBefore) / rows);
    }

    // The same fill offered row by row, timed per block of 1,000 offers.
    fw::GridModel model;
    fw::SubscriberGrid grid(model, window);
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
