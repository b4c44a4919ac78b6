#pragma once
// The server's journal file under Windows: opened once for appending only,
// shared for reading, writing and deleting, so other processes read it (and
// other clients append to it) while the server runs; each line is one
// WriteFile, at the end of the file whoever else appends.
#include <string>

#include "model/StandIn.h"

namespace standin::com {

// A JournalOpener; the path is in the ANSI code page. Raises
// fw::AppError(kErrFixtureFile) when the file cannot be opened.
std::unique_ptr<JournalOutput> OpenJournalFile(const std::string& path);

}  // namespace standin::com
