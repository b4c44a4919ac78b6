// Cost of the stand-in server at a realistic size: generating and loading a
// fixture of 100,000 subscribers, then the walks and lookups a tool run makes.
//   standin_bench [subscribers] [fixture.json]
// With a fixture file the generator step is skipped.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/Generator.h"
#include "model/StandIn.h"
#include "model/Tags.h"
#include "platform/LateObject.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Reads the process's peak resident memory from Linux's VmHWM line. Gives -1 where the file cannot
// be opened or has no such line, as on other systems.
long PeakKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

// Tags are unsigned constants but travel as signed 32-bit Variants; the cast keeps the bit
// pattern.
fw::Variant Tag(uint32_t t) {
    return fw::Variant(static_cast<int32_t>(t));
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t count =
        argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 100000;
    // Declared out here, the JSON text lives until main returns, so in a generated run it is part
    // of the memory in use during the walks.
    std::string fixture;
    auto t = Clock::now();
    std::shared_ptr<standin::Server> server;
    if (argc > 2) {
        server = standin::Server::FromFile(argv[2]);
        std::printf("load file        %9.1f ms\n", Since(t));
    } else {
        fixture = standin::GenerateFixture({.subscribers = count, .seed = 1});
        std::printf("generate         %9.1f ms  (%zu bytes)\n", Since(t), fixture.size());
        // Restarted so that the load figure leaves out the generation before it.
        t = Clock::now();
        server = standin::Server::FromJson(fixture);
        std::printf("load             %9.1f ms\n", Since(t));
    }

    auto manager = server->NewDirectoryManager();
    fw::Invoke(manager, u"Initialize", {fw::Variant()});
    auto session = fw::Invoke(manager, u"CreatePelmSession").AsObject();
    auto root = fw::Invoke(session, u"Root").AsObject();
    auto subscribers = fw::Invoke(root, u"Subscribers").AsObject();

    // The all-subscribers source: restricted walk, kind, call handler, and
    // the reads of a grid row.
    t = Clock::now();
    // Making the collection and restricting it fall inside the walk's time.
    auto items = fw::Invoke(subscribers, u"Items").AsObject();
    fw::Invoke(
        items, u"Restrict",
        {Tag(standin::tag::kListingRestriction), fw::Variant(int32_t{1}), fw::Variant(true)});
    std::vector<fw::Bytes> ids;
    std::vector<fw::Text> aliases;
    for (auto s = fw::Invoke(items, u"Next").AsObject(); s;
         s = fw::Invoke(items, u"Next").AsObject()) {
        // Five reads here, then CallHandler, the object ID and the alias make the eight calls the
        // printed line speaks of; Next is not counted among them.
        for (uint32_t tag :
             {standin::tag::kSubscriberKind, standin::tag::kFirstName, standin::tag::kLastName,
              standin::tag::kDisplayName, standin::tag::kHomeServer}) {
            // A read that raises AppError is still a call paid for, so the walk goes on. The ID
            // and alias reads below stand outside the try and must succeed, as the later loops
            // need one of each per subscriber.
            try {
                fw::Invoke(s, u"Get", {Tag(tag)});
            } catch (const fw::AppError&) {
            }
        }
        fw::Invoke(s, u"CallHandler");
        ids.push_back(fw::Invoke(s, u"Get", {Tag(standin::tag::kObjectId)}).AsBytes());
        aliases.push_back(fw::Invoke(s, u"Get", {Tag(standin::tag::kAlias)}).AsText());
    }
    std::printf("restricted walk  %9.1f ms  (%zu subscribers, 8 calls each)\n", Since(t),
                ids.size());

    t = Clock::now();
    for (const auto& id : ids) fw::Invoke(root, u"ObjectById", {fw::Variant(id)});
    std::printf("ObjectById       %9.1f ms  (%zu lookups)\n", Since(t), ids.size());

    t = Clock::now();
    // Each lookup is two calls, FindByAlias and then Count on the collection it returns.
    for (const auto& a : aliases)
        fw::Invoke(fw::Invoke(subscribers, u"FindByAlias", {fw::Variant(a)}).AsObject(), u"Count");
    std::printf("FindByAlias      %9.1f ms  (%zu lookups)\n", Since(t), aliases.size());

    t = Clock::now();
    auto notifier =
        fw::Invoke(server->NewServerControl(), u"GetComponent", {fw::Variant(u"Notifier")})
            .AsObject();
    // Capped at 10,000: a run with 100,000 subscribers logs out the first 10,000 walked, one with
    // 500 logs out all 500.
    const size_t logouts = std::min<size_t>(ids.size(), 10000);
    // The time covers an ObjectById lookup as well as the Logout for each subscriber, plus the
    // creation of the notifier above.
    for (size_t i = 0; i < logouts; ++i)
        fw::Invoke(notifier, u"Logout", {fw::Invoke(root, u"ObjectById", {fw::Variant(ids[i])})});
    std::printf("journaled Logout %9.1f ms  (%zu calls, memory journal)\n", Since(t), logouts);
    std::printf("peak memory      %9ld kB\n", PeakKb());
    return 0;
}
