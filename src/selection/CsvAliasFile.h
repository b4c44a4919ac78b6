#pragma once
// The CSV alias file: single-byte text in the ANSI code page, lines ending
// at CR or CR LF (a lone LF does not end a line), fields split at every
// comma with no quoting, a header naming the "alias" column.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Text.h"

namespace fw {

// The file's lines, in order, without their endings. A final line without
// an ending counts; an empty file has no lines.
std::vector<std::string_view> SplitCsvLines(std::string_view bytes);

// Fields at every comma; an empty line is one empty field.
std::vector<TextView> SplitCsvFields(TextView line);

// The alias column of a header line: the first field that reads "alias"
// (any letter case) once its surrounding spaces are removed. None when the
// line is shorter than 2 characters or has no such field.
std::optional<int> FindAliasColumn(TextView header);

// The alias of a data line, spaces removed around it; none when the line
// has no field at the column.
std::optional<Text> AliasOfLine(TextView line, int column);

}  // namespace fw
