// A slow server: which calls wait, for how long, and that the journal does
// not change. Waits are checked as lower bounds only.
#include <gtest/gtest.h>

#include <chrono>

#include "StandInTestSupport.h"
#include "model/Latency.h"
#include "model/Tags.h"

namespace standin::testing {
namespace {

using V = fw::Variant;
using Clock = std::chrono::steady_clock;

double MsOf(const std::function<void()>& call) {
    const auto start = Clock::now();
    call();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

TEST(Latency, EveryCallOrTheNamedMembersWait) {
    struct Case {
        const char* fixture;
        uint32_t logout, subscriberGet, find;
    };
    const Case cases[] = {
        {"5", 5, 5, 5},
        {R"({"ms": 7})", 7, 7, 7},
        {R"({"ms": 7, "on": ["NotifierService.*"]})", 7, 0, 0},
        {R"({"ms": 3, "on": ["notifierservice.logout", "Subscriber.Get"]})", 3, 3, 0},
        {R"({"ms": 3, "on": ["*.Get"]})", 0, 3, 0},
        {R"({"ms": 0, "on": ["*.*"]})", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const Latency l = ReadLatency(nlohmann::json::parse(c.fixture), "latency");
        EXPECT_EQ(l.For("NotifierService", "Logout"), c.logout);
        EXPECT_EQ(l.For("Subscriber", "Get"), c.subscriberGet);
        EXPECT_EQ(l.For("SubscriberCollection", "FindByAlias"), c.find);
    }
    // The setup tool's text form reads the same way.
    const Latency fromText = LatencyFromText(4, "NotifierService.Resync,Subscriber.Get");
    EXPECT_EQ(fromText.For("NotifierService", "Resync"), 4u);
    EXPECT_EQ(fromText.For("NotifierService", "Logout"), 0u);
    EXPECT_EQ(LatencyFromText(4, "").For("DirectoryRoot", "ObjectById"), 4u);
}

TEST(Latency, ABadSettingIsRefusedWithItsPlace) {
    for (const char* bad : {R"({"latency": -1})", R"({"latency": {"on": ["*.*"]}})",
                            R"({"latency": {"ms": 2, "on": ["Nobody.Logout"]}})",
                            R"({"latency": {"ms": 2, "on": ["NotifierService.Nothing"]}})",
                            R"({"latency": {"ms": 2, "every": true}})", R"({"latency": 60001})"}) {
        std::string description;
        EXPECT_EQ(ErrorOf([&] { LoadWith(bad); }, &description), kErrBadFixture) << bad;
        EXPECT_NE(description.find("latency"), std::string::npos) << description;
    }
    EXPECT_EQ(ErrorOf([&] { LatencyFromText(2, "Subscriber"); }), kErrBadFixture);
}

// The wait is real, the journal the same as a quick server's, and the
// setup's setting replaces the fixture's while objects are held.
TEST(Latency, ASlowServerAnswersLateAndJournalsTheSame) {
    auto journalOf = [](const char* sections, uint32_t overrideMs, double* logoutMs) {
        auto server = LoadWith(sections);
        if (overrideMs) server->SetLatency(overrideMs, "NotifierService.Logout");
        auto root = OpenRoot(*server);
        auto notifier = Obj(server->NewServerControl(), u"GetComponent", {V(u"Notifier")});
        auto jsmith = Obj(Obj(Obj(root, u"Subscribers"), u"FindByAlias", {V(u"jsmith")}), u"First");
        *logoutMs = MsOf([&] { fw::Invoke(notifier, u"Logout", {V(jsmith)}); });
        // Each line without its time stamp, which differs from run to run.
        std::vector<std::string> lines;
        for (const std::string& line : server->JournalLines()) {
            auto j = nlohmann::json::parse(line);
            j.erase("t");
            lines.push_back(j.dump());
        }
        return lines;
    };
    double quickMs = 0, slowMs = 0, overriddenMs = 0;
    const auto quick = journalOf("{}", 0, &quickMs);
    const auto slow = journalOf(R"({"latency": {"ms": 40, "on": ["NotifierService.Logout"]}})", 0, &slowMs);
    const auto overridden = journalOf(R"({"latency": 0})", 60, &overriddenMs);
    EXPECT_GE(slowMs, 40);
    EXPECT_GE(overriddenMs, 60);
    EXPECT_EQ(slow, quick);
    EXPECT_EQ(overridden, quick);
    ASSERT_EQ(quick.size(), 3u);  // the session, the notifier, the logout
}

// Each call that waited is told once, after its wait, failed calls too; a
// call answered at once is not.
TEST(Latency, EachLateAnswerIsToldOnceItsWaitIsOver) {
    auto server = LoadWith(R"({"latency": {"ms": 5, "on": ["SubscriberCollection.FindByAlias"]}})");
    int told = 0;
    Clock::time_point firstTold{};
    server->OnLateAnswer([&] {
        if (told++ == 0) firstTold = Clock::now();
    });
    auto subscribers = Obj(OpenRoot(*server), u"Subscribers");
    EXPECT_EQ(told, 0);
    const auto asked = Clock::now();
    Obj(subscribers, u"FindByAlias", {V(u"jsmith")});
    EXPECT_EQ(told, 1);
    EXPECT_GE(firstTold - asked, std::chrono::milliseconds(5));
    fw::Invoke(subscribers, u"Count");
    EXPECT_EQ(told, 1);
    EXPECT_NE(ErrorOf([&] { fw::Invoke(subscribers, u"FindByAlias"); }), 0);  // no argument: it fails, late
    EXPECT_EQ(told, 2);
}

}  // namespace
}  // namespace standin::testing
