#include "selection/CsvAliasFile.h"

namespace fw {
namespace {

constexpr size_t kMinHeaderChars = 2;

TextView TrimSpaces(TextView t) {
    const size_t first = t.find_first_not_of(u' ');
    if (first == TextView::npos) return {};
    return t.substr(first, t.find_last_not_of(u' ') - first + 1);
}

}  // namespace

std::vector<std::string_view> SplitCsvLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t cr = bytes.find('\r', start);
        if (cr == std::string_view::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, cr - start));
        start = cr + 1;
        if (start < bytes.size() && bytes[start] == '\n') ++start;
    }
    return lines;
}

std::vector<TextView> SplitCsvFields(TextView line) {
    std::vector<TextView> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(u',', start);
        fields.push_back(line.substr(start, comma == TextView::npos ? TextView::npos : comma - start));
        if (comma == TextView::npos) return fields;
        start = comma + 1;
    }
}

std::optional<int> FindAliasColumn(TextView header) {
    if (header.size() < kMinHeaderChars) return std::nullopt;
    const std::vector<TextView> fields = SplitCsvFields(header);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (EqualsNoCase(TrimSpaces(fields[i]), u"alias")) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<Text> AliasOfLine(TextView line, int column) {
    if (line.empty()) return std::nullopt;  // an empty line holds no alias, in any column
    // Walks only as far as the column: a long line with many fields costs
    // no more than its prefix.
    size_t start = 0;
    for (int i = 0; i < column; ++i) {
        const size_t comma = line.find(u',', start);
        if (comma == TextView::npos) return std::nullopt;
        start = comma + 1;
    }
    const size_t end = line.find(u',', start);
    return Text(TrimSpaces(line.substr(start, end == TextView::npos ? TextView::npos : end - start)));
}

}  // namespace fw
