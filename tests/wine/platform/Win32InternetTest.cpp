// WinINet through the portable fetch and parse, against a local server: the
// pages of the version check, an unreachable port, slow and binary pages and
// ones that never end.
#include "win32/Win32Internet.h"

#include <gtest/gtest.h>

#include "common/LocalHttpServer.h"
#include "fakes/FakeMessageBoxes.h"
#include "support/FetchUrlText.h"
#include "support/UpdateCheck.h"
#include "support/UpdateSite.h"
#include "win32/Win32CodePage.h"

namespace fw {
namespace {

using fw::testing::LocalHttpServer;

// The version is read from the table cell after the one saying Version; the same number without
// this table counts as no version, as the short page case below shows.
std::string Page(const std::string& version) {
    return "<html><body><table><tr><td>Version</td><td><font face=\"Arial, Helvetica\">" + version +
           "</font></td></tr></table></body></html>";
}

// Nothing is put between host and path, so path must begin with a slash.
Text Address(const LocalHttpServer& server, const std::string& path) {
    return u"http://" + server.Host() + FromUtf8(path);
}

class Win32InternetTest : public ::testing::Test {
protected:
    // All fetches of one test share this client; a test that needs another time limit builds its
    // own Win32Internet.
    Text Fetch(const Text& address) { return FetchUrlText(internet_, codePage_, address, kInternetAccessPreconfig); }
    Win32Internet internet_;
    Win32CodePage codePage_;
};

TEST_F(Win32InternetTest, ReadsPagesWholeWhateverTheirSizeOrPace) {
    const std::string big = [] {
        std::string s;
        for (int i = 0; s.size() < 25000; ++i) s += "<p>line " + std::to_string(i) + "</p>\r\n";
        return s;
    }();
    struct Case {
        const char* name;
        LocalHttpServer::Response response;
    };
    const Case cases[] = {
        {"a version page", {Page("3.0.20")}},
        {"a page of 25,000 bytes", {big}},
        {"a slow page", {Page("3.1.0"), LocalHttpServer::Mode::Slow, 200, 6, 150}},
        {"single-byte text", {"<p>caf\xE9 \x80</p>"}},
        {"an empty page", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server([&](const std::string&) { return c.response; });
        // The single-byte case has \xE9 before a blank and a lone \x80, neither valid UTF-8, so a
        // fetch that decoded the page as UTF-8 would not match.
        EXPECT_EQ(Fetch(Address(server, "/page.htm")), codePage_.FromAnsi(c.response.body));
        // The server is new for each case, so one entry means the page was asked for once, with no
        // retry.
        EXPECT_EQ(server.Paths(), std::vector<std::string>{"/page.htm"});
    }
}

TEST_F(Win32InternetTest, AnUnreachablePortReadsNothing) {
    const int port = LocalHttpServer::UnusedPort();
    // A failed connection comes back as empty text, just as an empty page does, and nothing is
    // thrown.
    EXPECT_EQ(Fetch(u"http://127.0.0.1:" + ToDecimal(port) + u"/APP_ferrowind_30.htm"), u"");
}

TEST_F(Win32InternetTest, AnEndlessPageIsReadOnlyUntilEnoughIsHeld) {
    LocalHttpServer server([](const std::string&) {
        return LocalHttpServer::Response{"<p>more and more</p>\r\n", LocalHttpServer::Mode::Endless};
    });
    const Text page = Fetch(Address(server, "/endless.htm"));
    EXPECT_GE(page.size(), kPageCharsNeeded);
    EXPECT_LT(page.size(), kPageCharsNeeded + 1000);
    // Twenty characters are one repetition without its CR LF.
    EXPECT_EQ(page.substr(0, 20), u"<p>more and more</p>");
}

// Pages no version page looks like: read as they are, never mistaken for a
// version, and never reported in a box.
TEST_F(Win32InternetTest, BinaryAndTricklingPagesGiveNoVersion) {
    std::string binary;
    // This makes 10,240 bytes, each value 40 times. The zero byte comes first, so code that took
    // it for the end of the text would return an empty page.
    for (int i = 0; i < 40 * 256; ++i) binary += static_cast<char>(i % 256);
    struct Case {
        const char* name;
        LocalHttpServer::Response response;
    };
    const Case cases[] = {
        {"every byte value", {binary}},
        {"every byte value, slowly", {binary, LocalHttpServer::Mode::Slow, 200, 5, 100}},
        {"a page arriving one byte a second", {"3.0.", LocalHttpServer::Mode::Slow, 200, 4, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server([&](const std::string&) { return c.response; });
        const Text page = Fetch(VersionPageAddress(server.Host()));
        EXPECT_EQ(page, codePage_.FromAnsi(c.response.body));
        FakeMessageBoxes boxes;
        EXPECT_EQ(ParsePublishedVersion(page, boxes), u"");
        EXPECT_TRUE(boxes.shown.empty());
    }
}

// Once enough is held the rest is not waited for, however slowly it comes.
TEST_F(Win32InternetTest, APageTricklingOnIsNotWaitedForOnceEnoughIsHeld) {
    // The version comes first and the x's alone exceed kPageCharsNeeded, so this body is enough by
    // itself and nothing that trickles in later is needed.
    const std::string start = "<td>Version</td><td><font face=\"Helvetica\">3.0.25</font></td>" +
                              std::string(kPageCharsNeeded + 1000, 'x');
    LocalHttpServer server([&](const std::string&) {
        return LocalHttpServer::Response{start, LocalHttpServer::Mode::Trickle, 200, 1, 1000};
    });
    const Text page = Fetch(VersionPageAddress(server.Host()));
    EXPECT_GE(page.size(), kPageCharsNeeded);
    // All of start is ASCII, one character to a byte, so the page's length also serves as the byte
    // count for the expected prefix.
    EXPECT_EQ(page, codePage_.FromAnsi(start.substr(0, page.size())));
    FakeMessageBoxes boxes;
    // Each part is padded to four digits: 3, 0 and 25 give 0003.0000.0025.
    EXPECT_EQ(ParsePublishedVersion(page, boxes), u"0003.0000.0025");
}

// A page trickling in from its first byte would take hours to fill the
// reads; its time runs out instead and what arrived is all there is.
TEST_F(Win32InternetTest, APageTricklingFromItsStartEndsWhenItsTimeIsUp) {
    LocalHttpServer server([](const std::string&) {
        return LocalHttpServer::Response{"<p>", LocalHttpServer::Mode::Trickle, 200, 1, 1000};
    });
    Win32Internet internet(2000);
    const Text page = FetchUrlText(internet, codePage_, VersionPageAddress(server.Host()), kInternetAccessPreconfig);
    EXPECT_EQ(page.substr(0, 3), u"<p>");
    // What arrived before the time ran out is kept; the bound leaves room for at most six
    // characters after the first three.
    EXPECT_LT(page.size(), 10u);
    FakeMessageBoxes boxes;
    EXPECT_EQ(ParsePublishedVersion(page, boxes), u"");
    EXPECT_TRUE(boxes.shown.empty());
}

// The published version as the menu check gets it, through the real client.
TEST_F(Win32InternetTest, PublishedVersionOfEachPage) {
    struct Case {
        const char* name;
        LocalHttpServer::Response response;
        const char16_t* version;
    };
    // Three or four parts make a version, two do not. The last page has 40,000 characters before
    // its table, so its version must read as none.
    const Case cases[] = {
        {"3.0.19", {Page("3.0.19")}, u"0003.0000.0019"},
        {"3.0.20", {Page("3.0.20")}, u"0003.0000.0020"},
        {"3.1.0, slowly", {Page("3.1.0"), LocalHttpServer::Mode::Slow, 200, 4, 100}, u"0003.0001.0000"},
        {"3.0", {Page("3.0")}, u""},
        {"3.0.19.1", {Page("3.0.19.1")}, u"0003.0000.0019.0001"},
        {"short page", {"3.0.20"}, u""},
        {"not found", {"<html><body>Not Found</body></html>", LocalHttpServer::Mode::Whole, 404}, u""},
        {"version past character 32,767", {std::string(40000, 'x') + Page("3.0.20")}, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server([&](const std::string&) { return c.response; });
        FakeMessageBoxes boxes;
        EXPECT_EQ(ParsePublishedVersion(Fetch(VersionPageAddress(server.Host())), boxes), c.version);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(server.Paths(), std::vector<std::string>{"/APP_ferrowind_30.htm"});
    }
}

}  // namespace
}  // namespace fw
