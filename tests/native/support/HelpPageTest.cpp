// The shipped help page: its internal links lead somewhere, and it covers
// what the program's messages send the user to it for.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ui/layout/MainWindowLayout.h"

namespace {

std::string HelpPage() {
    std::ifstream in(FERROWIND_SOURCE_DIR "/help/Ferrowind.htm", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Captures(const std::string& text, const std::regex& re) {
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].str());
    return found;
}

TEST(HelpPage, EveryInternalLinkHasItsTargetAndTargetsAreUnique) {
    const std::string page = HelpPage();
    ASSERT_FALSE(page.empty());
    const auto ids = Captures(page, std::regex(R"re(\sid="([^"]*)")re"));
    const std::set<std::string> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), ids.size()) << "an id is used twice";

    const auto links = Captures(page, std::regex(R"re(href="#([^"]*)")re"));
    ASSERT_FALSE(links.empty());
    for (const auto& target : links) EXPECT_TRUE(unique.count(target)) << "no element with id \"" << target << '"';
    // Only internal links: the page is read from disk, often offline.
    EXPECT_TRUE(Captures(page, std::regex(R"re(href="([^#][^"]*)")re")).empty());
}

TEST(HelpPage, IsPlainSingleByteTextWithTheSectionsTheProgramPointsTo) {
    const std::string page = HelpPage();
    for (unsigned char c : page) EXPECT_TRUE(c == '\r' || c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7F));
    // The bad-CSV message sends the user here for these rules.
    for (const char* needed : {R"(id="csv")", "alias", "comma", "quot", "carriage return", "ANSI", "<pre>Name, Alias",
                               R"(id="log")", "(error)", R"(id="updates")", "test.bat", R"(id="languages")"})
        EXPECT_NE(page.find(needed), std::string::npos) << needed;
}

// Every shortcut key of the main window, and the keys every window answers,
// are listed as the page writes keys: <kbd>Ctrl</kbd>+<kbd>F</kbd>.
TEST(HelpPage, ListsTheKeys) {
    const std::string page = HelpPage();
    EXPECT_NE(page.find(R"(id="keys")"), std::string::npos);
    std::vector<std::string> keys{"Tab", "Space", "Enter", "Esc", "Alt"};
    for (const auto& k : fw::mainwin::kKeys) keys.push_back(k.name);
    for (std::string key : keys) {
        for (size_t at = key.find('+'); at != std::string::npos; at = key.find('+', at + 12)) key.replace(at, 1, "</kbd>+<kbd>");
        EXPECT_NE(page.find("<kbd>" + key + "</kbd>"), std::string::npos) << key;
    }
}

}  // namespace
