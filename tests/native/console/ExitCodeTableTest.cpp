// The exit codes and their events are told in three places besides the
// code: FerrowindCmd --help, the README and the help page. Each holds the
// code's one table, row for row, word for word.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "console/ConsoleText.h"

namespace fw::console {
namespace {

struct Row {
    std::string code, meaning, event;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << "[" << r.code << " | " << r.meaning << " | " << r.event << "]";
}

std::string Read(const std::string& relative) {
    std::ifstream in(std::string(FERROWIND_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every run of blanks and line breaks as one blank, none at the ends.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\r' || c == '\n' || c == '\t';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::vector<Row> CodeTable() {
    std::vector<Row> rows;
    for (const ExitCodeRow& r : ExitCodeTable())
        rows.push_back({std::to_string(r.code), ToUtf8(r.meaning), ToUtf8(EventCell(r))});
    return rows;
}

// The README's table: the rows under the header "| code | meaning | event |".
std::vector<Row> ReadmeTable() {
    std::istringstream in(Read("README.md"));
    std::vector<Row> rows;
    std::string line;
    bool inTable = false;
    const std::regex row(R"re(^\| (\d+) \| (.*) \| (.*) \|$)re");
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "| code | meaning | Application-log event |") {
            inTable = true;
            continue;
        }
        if (!inTable || line.starts_with("|---")) continue;
        std::smatch m;
        if (!std::regex_match(line, m, row)) break;
        rows.push_back({m[1], m[2], m[3]});
    }
    return rows;
}

// The help page's table with the id "exit-codes", one row a <tr>.
std::vector<Row> HelpPageTable(const std::string& page) {
    std::vector<Row> rows;
    const size_t start = page.find("<table id=\"exit-codes\">");
    if (start == std::string::npos) return rows;
    const std::string table = page.substr(start, page.find("</table>", start) - start);
    const std::regex row(R"re(<tr><td>(\d+)</td><td>([^<]*)</td><td>([^<]*)</td></tr>)re");
    for (auto it = std::sregex_iterator(table.begin(), table.end(), row); it != std::sregex_iterator(); ++it)
        rows.push_back({(*it)[1], OneLine((*it)[2]), OneLine((*it)[3])});
    return rows;
}

TEST(ExitCodeTable, TheReadmeAndTheHelpPageHoldTheCodesTableRowForRow) {
    const std::vector<Row> code = CodeTable();
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(ReadmeTable(), code);
    EXPECT_EQ(HelpPageTable(Read("help/Ferrowind.htm")), code);
}

// The pages in other languages tell the meanings in their words, but the
// same codes in the same order with the same event ids.
TEST(ExitCodeTable, EveryLanguagesHelpPageHasTheSameCodesAndEventIds) {
    const std::vector<Row> code = CodeTable();
    for (const char* language : {"DEU", "FRA", "ESN", "JPN"}) {
        SCOPED_TRACE(language);
        const std::vector<Row> page = HelpPageTable(Read(std::string("help/Ferrowind_") + language + ".htm"));
        ASSERT_EQ(page.size(), code.size());
        const std::regex id(R"re(\((\d{4})\))re");
        for (size_t i = 0; i < code.size(); ++i) {
            EXPECT_EQ(page[i].code, code[i].code);
            std::smatch expected, found;
            const bool hasEvent = std::regex_search(code[i].event, expected, id);
            EXPECT_EQ(std::regex_search(page[i].event, found, id), hasEvent) << page[i];
            if (hasEvent && !found.empty()) {
                EXPECT_EQ(found[1], expected[1]) << page[i];
            }
        }
    }
}

TEST(ExitCodeTable, TheHelpTextGivesEachRowWithItsEvent) {
    const std::string help = OneLine(ToUtf8(HelpText()));
    for (const Row& r : CodeTable()) {
        const std::string told = r.code + " " + r.meaning + " Event: " + r.event;
        EXPECT_NE(help.find(told), std::string::npos) << told;
    }
    // The events come from the runs that act on subscribers only.
    EXPECT_NE(help.find("list and --whatif write neither"), std::string::npos);
}

}  // namespace
}  // namespace fw::console
