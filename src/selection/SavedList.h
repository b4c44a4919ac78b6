#pragma once
// "Save list...": the grid written as a CSV file that a spreadsheet opens
// and that the CSV source reads back into the same rows.
//
// The header line holds "alias" first, then the headers of the other shown
// text columns and the Result column; then one line per row, CR LF after
// each, in the ANSI code page, or in UTF-8 with its mark when a text holds a
// character the code page lacks (so no alias turns into another). A field
// holding a comma, a quote or a line break is written between quotes with
// its quotes doubled, and a line break inside it as LF alone, as a
// spreadsheet writes a cell of several lines. The CSV source reads all of
// it back.
#include <optional>
#include <string>

#include "localize/StringTable.h"
#include "platform/CodePage.h"
#include "platform/FileOpenDialog.h"
#include "platform/Files.h"
#include "platform/AppError.h"
#include "selection/SubscriberGrid.h"

namespace fw {

// One field as the file holds it.
Text CsvField(TextView text);

// The whole file as text, each line ended by CR LF. The header's names come
// from the column table, the Results' words made, in the current language.
Text SavedListText(const SubscriberGrid& grid, StringTable& strings);

// The whole file's bytes.
std::string SavedListCsv(const SubscriberGrid& grid, ICodePage& codePage, StringTable& strings);

// The command: asks for the file and writes it; the failure when the file
// cannot be written (a list already there then stays as it was), for the
// window to tell. Cancelling writes nothing. Never raises.
std::optional<AppError> SaveList(const SubscriberGrid& grid, IFileOpenDialog& dialog, IFiles& files,
                                 ICodePage& codePage, StringTable& strings);
// "The list could not be saved: ..." with the failure's description.
Text SaveListFailedText(const AppError& failure, StringTable& strings);

}  // namespace fw
