#pragma once
// What the server and the log kept of a run, read the way the Wine tests of
// the shipped program check them: the stand-in's journal reduced to calls,
// and the run log cut into its headed sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/RunLogHeader.h"

namespace fw::testing {
// One journal line, reduced to what the runs decide.
struct Call {
    std::string call, alias, tag, args, vt;
};

inline std::string Field(const std::string& line, const std::string& key, char open, char close) {
    const std::string marker = "\"" + key + "\":";
    size_t at = line.find(marker);
    if (at == std::string::npos) return "";
    at += marker.size();
    if (line[at] != open) return "";  // null or another shape
    const size_t end = line.find(close, at + 1);
    return line.substr(at + 1, end - at - 1);
}

inline std::vector<Call> Calls(const std::string& journal) {
    std::vector<Call> calls;
    std::istringstream in(journal);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        calls.push_back({Field(line, "call", '"', '"'), Field(line, "alias", '"', '"'), Field(line, "tag", '"', '"'),
                         Field(line, "args", '[', ']'), Field(line, "vt", '[', ']')});
    }
    return calls;
}

// "Kind.Member" of each call that concerns this subscriber, with the tag and
// arguments of the device's writes.
inline std::vector<std::string> CallsFor(const std::vector<Call>& calls, const std::string& alias) {
    std::vector<std::string> out;
    for (const Call& c : calls) {
        if (c.alias != alias) continue;
        out.push_back(c.call == "MessageWaitingDevice.Set" ? c.call + " " + c.tag + " " + c.args + " " + c.vt
                                                           : c.call);
    }
    return out;
}

inline int Count(const std::vector<Call>& calls, const std::string& call, const std::string& alias) {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.call == call && c.alias == alias; }));
}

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

inline void ExpectSection(const std::vector<std::string>& lines, const std::vector<std::string>& patterns) {
    ASSERT_EQ(lines.size(), patterns.size()) << ::testing::PrintToString(lines);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(LineMatches(lines[i], patterns[i])) << "line " << i << ": \"" << lines[i] << "\"\n  expected \""
                                                        << patterns[i] << "\"";
}

}  // namespace fw::testing
