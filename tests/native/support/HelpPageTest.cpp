// The shipped help page: its internal links lead somewhere, and it covers
// what the program's messages send the user to it for.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/LanguageTables.h"
#include "platform/Text.h"
#include "ui/layout/MainWindowLayout.h"

namespace {

// The page of a language as the help window finds it: Ferrowind.htm for
// the built-in English, Ferrowind_<code>.htm beside each library.
std::string HelpPage(const std::string& code = "ENU") {
    const std::string name = code == "ENU" ? "Ferrowind.htm" : "Ferrowind_" + code + ".htm";
    std::ifstream in(FERROWIND_SOURCE_DIR "/help/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> AllCodes() {
    std::vector<std::string> codes{"ENU"};
    for (const char* code : fw::testing::kTranslatedCodes) codes.push_back(code);
    return codes;
}

std::vector<std::string> Captures(const std::string& text, const std::regex& re) {
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].str());
    return found;
}

TEST(HelpPage, EveryInternalLinkHasItsTargetAndTargetsAreUnique) {
  for (const std::string& code : AllCodes()) {
    SCOPED_TRACE(code);
    const std::string page = HelpPage(code);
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
  for (const std::string& code : AllCodes()) {
    SCOPED_TRACE(code);
    const std::string page = HelpPage(code);
    EXPECT_NE(page.find(R"(id="keys")"), std::string::npos);
    std::vector<std::string> keys{"Tab", "Space", "Enter", "Esc", "Alt"};
    for (const auto& k : fw::mainwin::kKeys) keys.push_back(k.name);
    for (std::string key : keys) {
        for (size_t at = key.find('+'); at != std::string::npos; at = key.find('+', at + 12)) key.replace(at, 1, "</kbd>+<kbd>");
        EXPECT_NE(page.find("<kbd>" + key + "</kbd>"), std::string::npos) << key;
    }
  }
}

// What the page shows of a caption: the text without its access-key
// marks, blanks and line breaks as single blanks, the few entities a
// caption can hold decoded.
std::string Shown(std::string text, bool fromTable) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (fromTable && text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') out += text[++i];
            continue;
        }
        out += text[i];
    }
    if (!fromTable) {
        for (const auto& [entity, plain] : std::vector<std::pair<std::string, std::string>>{
                 {"&nbsp;", " "}, {"&amp;", "&"}, {"&hellip;", "..."}, {"&rsquo;", "'"}}) {
            for (size_t at = out.find(entity); at != std::string::npos; at = out.find(entity, at))
                out.replace(at, entity.size(), plain);
        }
    }
    std::string one;
    for (char c : out) {
        const bool blank = c == ' ' || c == '\r' || c == '\n' || c == '\t';
        if (blank && (one.empty() || one.back() == ' ')) continue;
        one += blank ? ' ' : c;
    }
    if (!one.empty() && one.back() == ' ') one.pop_back();
    return one;
}

// A caption quoted in prose may leave off its closing colon ("Show" for "Show:").
bool SameCaption(const std::string& page, const std::string& table) {
    if (page == table) return true;
    for (const std::string colon : {":", " :", "\xEF\xBC\x9A"})
        if (table.ends_with(colon) && page == table.substr(0, table.size() - colon.size())) return true;
    return false;
}

// The letter after the single '&' of a caption (UTF-8), empty without one.
std::string AccessKey(const std::string& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        size_t length = 1;
        const auto lead = static_cast<unsigned char>(caption[i + 1]);
        if (lead >= 0xF0) length = 4; else if (lead >= 0xE0) length = 3; else if (lead >= 0xC0) length = 2;
        return caption.substr(i + 1, length);
    }
    return {};
}

// Every caption and menu name a page quotes (<span class="ui" data-ids="N">)
// is its own language's text of that id, and every access key it names
// (<kbd data-key="N">) is the key that text marks: a page cannot send the
// reader to a key its window does not have. Windows' own captions are
// marked apart (class "sys"); no caption or letter key goes unmarked.
TEST(HelpPage, EveryCaptionAndKeyAPageNamesIsItsLanguagesOwn) {
    for (const auto& table : fw::testing::AllLanguageTables()) {
        SCOPED_TRACE(table.code);
        const std::string page = HelpPage(table.code);
        ASSERT_FALSE(page.empty());
        const std::regex caption(R"re(<span class="ui" data-ids="(\d+)">([^<]*)</span>)re");
        size_t captions = 0;
        for (auto it = std::sregex_iterator(page.begin(), page.end(), caption); it != std::sregex_iterator(); ++it) {
            ++captions;
            const auto id = static_cast<uint32_t>(std::stoul((*it)[1]));
            const auto text = table.texts.find(id);
            ASSERT_NE(text, table.texts.end()) << "no string " << id;
            EXPECT_TRUE(SameCaption(Shown((*it)[2], false), Shown(text->second, true)))
                << "string " << id << ": the page says \"" << (*it)[2] << "\", the table \"" << text->second << '"';
        }
        EXPECT_GT(captions, 20u);
        EXPECT_EQ(page.find("<span class=\"ui\">"), std::string::npos) << "a caption without its string id";

        const std::regex key(R"re(<kbd data-key="(\d+)">([^<]*)</kbd>)re");
        size_t keys = 0;
        for (auto it = std::sregex_iterator(page.begin(), page.end(), key); it != std::sregex_iterator(); ++it) {
            ++keys;
            const auto id = static_cast<uint32_t>(std::stoul((*it)[1]));
            const auto text = table.texts.find(id);
            ASSERT_NE(text, table.texts.end()) << "no string " << id;
            const std::string marked = AccessKey(text->second);
            EXPECT_TRUE(!marked.empty() && fw::EqualsNoCase(fw::FromUtf8((*it)[2].str()), fw::FromUtf8(marked)))
                << "string " << id << ": the page names " << (*it)[2] << ", \"" << text->second << "\" marks "
                << marked;
        }
        EXPECT_GE(keys, 20u);
        // A letter key without its id is only one of the fixed shortcuts (Ctrl+F, Ctrl+C).
        const std::regex bare(R"re(<kbd>([^<]{1,4})</kbd>)re");
        for (auto it = std::sregex_iterator(page.begin(), page.end(), bare); it != std::sregex_iterator(); ++it) {
            const std::string k = (*it)[1];
            if (fw::FromUtf8(k).size() != 1) continue;
            const size_t at = static_cast<size_t>(it->position());
            const auto after = [&](const std::string& modifier) {
                return at >= modifier.size() && page.compare(at - modifier.size(), modifier.size(), modifier) == 0;
            };
            EXPECT_TRUE(after("<kbd>Ctrl</kbd>+") || after("<kbd>Strg</kbd>+"))
                << "the key " << k << " without the string it comes from";
        }
    }
}

}  // namespace
