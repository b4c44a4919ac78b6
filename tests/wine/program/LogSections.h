#pragma once
// The run log as the program tests read it: its sections and pattern lines.
#include <regex>
#include <string>
#include <vector>

#include "common/RunLogHeader.h"

namespace fw::testing {

// A pattern line of the log: literal text, where <when> stands for the date
// and time and <id> for an object identifier's text.
inline bool LineMatches(const std::string& line, const std::string& pattern) {
    std::string re;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 6, "<when>") == 0) {
            re += "[0-9][0-9/.-]* [0-9]{1,2}:[0-9]{2}:[0-9]{2}( ?[AP]M)?";
            i += 5;
        } else if (pattern.compare(i, 4, "<id>") == 0) {
            re += ".+";
            i += 3;
        } else {
            if (std::string("\\^$.|?*+()[]{}").find(pattern[i]) != std::string::npos) re += '\\';
            re += pattern[i];
        }
    }
    return std::regex_match(line, std::regex(re));
}

// The log's sections, each without its header; the file must begin with one.
inline std::vector<std::vector<std::string>> LogSections(const std::string& log) {
    const std::string& header = test_support::kRunLogHeader;
    std::vector<std::vector<std::string>> sections;
    if (log.compare(0, header.size(), header) != 0) return sections;
    for (size_t at = header.size(); at <= log.size();) {
        size_t next = log.find(header, at);
        if (next == std::string::npos) next = log.size();
        std::vector<std::string> lines;
        for (size_t from = at; from < next;) {
            const size_t end = log.find("\r\n", from);
            if (end == std::string::npos || end >= next) {
                lines.push_back(log.substr(from, next - from) + "<no line break>");
                break;
            }
            lines.push_back(log.substr(from, end - from));
            from = end + 2;
        }
        sections.push_back(lines);
        at = next + header.size();
    }
    return sections;
}

}  // namespace fw::testing
