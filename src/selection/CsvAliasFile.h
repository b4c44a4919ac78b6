#pragma once
// The CSV alias file, as people write it by hand and as spreadsheets and
// scripts save it:
// - encoding by its byte-order mark: UTF-8, UTF-16 little-endian, else the
//   ANSI code page;
// - a first line "#TYPE ..." (a PowerShell export's) passed over;
// - lines ending at CR LF, CR alone or LF alone;
// - fields in RFC 4180 quoting: a field that starts with a quote runs to the
//   matching quote and may hold separators, doubled quotes and line breaks;
//   a quote anywhere else is part of the field;
// - the separator read from the header: a comma when it has one outside
//   quotes, else a semicolon, else a tab;
// - the header naming the "alias" column (any letter case, spaces around it
//   and quotes removed).
// A file without a mark, a "#TYPE" line, a quote or a lone LF, whose header
// has a comma, reads field for field as a plain comma-separated file.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Text.h"

namespace fw {

enum class CsvEncoding { Ansi, Utf8, Utf16Le };

struct CsvFormat {
    CsvEncoding encoding = CsvEncoding::Ansi;
    char16_t separator = u',';
    // The file starts with a UTF-16 big-endian mark, which is not read: its
    // bytes are taken as ANSI text and its header refused.
    bool bigEndianMark = false;
};

// One data line of the file (a record: with a quoted line break it spans
// several lines of the file).
struct CsvDataLine {
    enum class Kind {
        Alias,         // alias holds the field at the column, spaces removed
        Empty,         // nothing on the line: passed over silently
        NoAliasField,  // fewer fields than the alias column needs
        OpenQuote,     // a quote opened on `line` is still open at the end of the file
        Undecodable,   // the alias field is not valid text in the file's encoding
    };
    Kind kind = Kind::Empty;
    size_t line = 0;  // where the record starts (for OpenQuote: where the quote opened), from 1
    Text alias;       // Alias; Undecodable: as far as it reads
};

class CsvAliasReader {
public:
    // Reads the mark, a "#TYPE" line and the header. The bytes must outlive
    // the reader.
    CsvAliasReader(std::string_view bytes, ICodePage& codePage);
    ~CsvAliasReader();
    CsvAliasReader(const CsvAliasReader&) = delete;
    CsvAliasReader& operator=(const CsvAliasReader&) = delete;

    const CsvFormat& Format() const { return format_; }
    // The alias column, from 0; none when the header is missing, shorter
    // than 2 characters or has no field that reads "alias".
    std::optional<int> AliasColumn() const { return column_; }
    // The next data line; none at the end of the file.
    std::optional<CsvDataLine> Next();

private:
    class Units;
    CsvFormat format_;
    std::optional<int> column_;
    std::unique_ptr<Units> units_;
};

}  // namespace fw
