#include "operations/LampOff.h"

#include "RunTestSupport.h"

namespace fw::testing {
namespace {

using nlohmann::json;
using Lines = std::vector<std::string>;

class LampOffTest : public RunTest {};

// The lamp string decides: "x" in either case stands for the subscriber's own
// extension; fewer than 2 characters skip the request without touching the
// device, the notifier or the clock.
TEST_F(LampOffTest, TheLampStringDecides) {
    struct Case {
        json mwi;
        std::string queuedWith;  // empty: skipped
        std::string skipLine;
    };
    const Case cases[] = {
        {"x", "4101", ""},
        {"X", "4101", ""},
        {json{{"lamp", "4200"}}, "4200", ""},
        {json{{"lamp", "42"}}, "42", ""},
        {json{{"lamp", "y"}}, "", "(error) Skipping MWI off command.  MWI string=y"},
        {json{{"lamp", ""}}, "", "(error) Skipping MWI off command.  MWI string="},
        {true, "", "(error) Skipping MWI off command.  MWI string="},  // a device without lamp string
    };
    for (const Case& c : cases) {
        json f = {{"subscribers", {{{"alias", "a1"}, {"extension", "4101"}, {"mwi", c.mwi}}}}};
        Load(f);
        files.files.clear();
        log.OpenRunLog();
        const double before = clock.monotonic;
        TurnLampOffForUser(SubscriberOf(u"a1"), notifier, log);
        Lines expected{"          Attempting to turn off lamp for this user."};
        if (c.queuedWith.empty()) {
            expected.push_back(c.skipLine);
            EXPECT_TRUE(Calls().empty()) << c.mwi;
            EXPECT_LT(clock.monotonic - before, 0.5) << c.mwi;
            EXPECT_EQ(log.ErrorCount(), 1);
        } else {
            expected.push_back("          attempting to queue MWI off request for this user using MWI string=" +
                               c.queuedWith);
            expected.push_back("          MWI off request queued.");
            EXPECT_EQ(Calls().size(), 9u) << c.mwi;
            EXPECT_GE(clock.monotonic - before, 0.5) << c.mwi;
            EXPECT_EQ(log.ErrorCount(), 0);
        }
        std::string text;
        for (const auto& l : expected) text += l + "\r\n";
        EXPECT_EQ(LogBody(), text) << c.mwi;
    }
}

// The window keeps handling its messages through the half-second wait.
TEST_F(LampOffTest, TheWaitLetsTheWindowWork) {
    Load(json{{"subscribers", {{{"alias", "a1"}, {"extension", "4101"}, {"mwi", "x"}}}}});
    log.OpenRunLog();
    const int before = pump.doEventsCalls;
    TurnLampOffForUser(SubscriberOf(u"a1"), notifier, log);
    EXPECT_GT(pump.doEventsCalls - before, 10);  // three lines and many polls of the wait
}

}  // namespace
}  // namespace fw::testing
