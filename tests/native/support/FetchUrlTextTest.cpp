/*
 * These tests run FetchUrlText against a fake internet and a fake code page, so no network is
 * needed. Each test sets the body and the way it is served, fetches, and then compares the text
 * and what the fake recorded: read sizes, bytes served and handles closed. Together they fix how
 * reading ends, how bytes become characters and which handles are released.
 */
#include "support/FetchUrlText.h"

#include <gtest/gtest.h>

#include "fakes/FakeCodePage.h"
#include "fakes/FakeInternet.h"

namespace fw {
namespace {

class FetchUrlTextTest : public ::testing::Test {
protected:
    // Works on the fixture's own fakes, which are new for each test, so net must be set up before
    // this is called.
    Text Fetch() { return FetchUrlText(net, codePage, u"http://host/page.htm", 0); }
    FakeInternet net;
    FakeCodePage codePage;
};

TEST_F(FetchUrlTextTest, ReadsTheWholeBodyInChunksOfAtMostAThousandBytes) {
    // 2503 bytes take reads that return 1000, 1000, 503 and 0 bytes. Each of them asks for 1000,
    // hence four equal sizes below.
    net.body = std::string(2500, 'x') + "end";
    EXPECT_EQ(Fetch(), FromUtf8(net.body));
    EXPECT_EQ(net.agent, u"HTTP Generic");
    EXPECT_EQ(net.accessType, 0);
    EXPECT_EQ(net.address, u"http://host/page.htm");
    // Two full reads, the short one, and the empty read that ends it.
    EXPECT_EQ(net.readSizes, (std::vector<size_t>(4, 1000)));
    // The address handle is closed before the session it was opened from.
    EXPECT_EQ(net.closed, (std::vector<InternetHandle>{FakeInternet::kUrl, FakeInternet::kSession}));
}

TEST_F(FetchUrlTextTest, ShortReadsAreAppendedWithoutTheBuffersBlanks) {
    net.body = "<p>3.0.20</p>  tail";
    // Reads this short leave most of the buffer unused. That part must not get into the text,
    // while the two blanks before "tail" belong to the body and must stay.
    net.chunkSizes = {3, 1, 7};
    EXPECT_EQ(Fetch(), u"<p>3.0.20</p>  tail");
}

TEST_F(FetchUrlTextTest, BytesBecomeOneCharacterEachInTheCodePage) {
    // Byte 0xE9 becomes U+00E9 and 0x80 becomes U+20AC. Read as UTF-8, neither byte would be valid
    // here, so the conversion has to go through the code page.
    net.body = "caf\xE9 \x80 ok";
    EXPECT_EQ(Fetch(), u"caf\u00E9 \u20AC ok");
}

// The loop looks at the buffer, not the count: a chunk of blanks alone ends
// the reading, the rest of the body unread.
TEST_F(FetchUrlTextTest, AChunkOfBlanksOnlyEndsTheReading) {
    net.body = "head" + std::string(1000, ' ') + "never read";
    net.chunkSizes = {4, 1000};
    // The chunk that ends the reading is still part of the result: four letters and all 1000
    // blanks.
    EXPECT_EQ(Fetch(), u"head" + Text(1000, u' '));
    EXPECT_EQ(net.readSizes.size(), 2u);
}

TEST_F(FetchUrlTextTest, NothingIsReadWhenTheOpensFail) {
    for (bool sessionFails : {true, false}) {
        SCOPED_TRACE(sessionFails ? "open fails" : "open of the address fails");
        // This local fake hides the fixture's, so each turn starts with no handles recorded.
        // Fetch() would use the fixture's one, which is why FetchUrlText is called directly.
        FakeInternet net;
        net.body = "a page that is not reached";
        net.openFails = sessionFails;
        net.openUrlFails = !sessionFails;
        EXPECT_EQ(FetchUrlText(net, codePage, u"http://host/", 0), u"");
        EXPECT_EQ(net.bytesServed, 0u);
        // Only the handles that were opened are closed.
        EXPECT_EQ(net.closed, sessionFails ? std::vector<InternetHandle>{}
                                           : std::vector<InternetHandle>{FakeInternet::kSession});
    }
}

TEST_F(FetchUrlTextTest, AnEndlessPageIsReadOnlyUntilEnoughIsHeld) {
    net.body = "<html>an endless page ";
    net.endless = true;
    const Text page = Fetch();
    EXPECT_GE(page.size(), kPageCharsNeeded);
    // A read adds at most 1000 characters and starts only while fewer than kPageCharsNeeded are
    // held, so the result stays less than 1000 above that limit.
    EXPECT_LT(page.size(), kPageCharsNeeded + 1000);
    EXPECT_EQ(page.substr(0, 22), u"<html>an endless page ");
    EXPECT_EQ(net.closed, (std::vector<InternetHandle>{FakeInternet::kUrl, FakeInternet::kSession}));
}

}  // namespace
}  // namespace fw
