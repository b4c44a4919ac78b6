#pragma once
// "Browse...": fills in the CSV file's path from the platform's file-open
// dialog; it neither changes the chosen option nor reads the file.
#include "localize/StringTable.h"
#include "platform/FileOpenDialog.h"

namespace fw {

// The text txtCSVPath holds afterwards: the chosen file's full path, or the
// current text when the user cancels, the name is shorter than 4
// characters, or the dialog fails.
Text BrowseForCsv(const Text& currentPath, IFileOpenDialog& dialog, StringTable& strings);

}  // namespace fw
