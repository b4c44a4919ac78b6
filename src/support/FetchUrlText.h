#pragma once
// The body of a web page as single-byte text, read in the platform's
// internet client's chunks.
#include "platform/CodePage.h"
#include "platform/Internet.h"
#include "platform/Text.h"

namespace fw {

inline constexpr char16_t kInternetAgent[] = u"HTTP Generic";

// The parsing of the version page looks at no more than this many
// characters, so reading stops once at least this many are held: a page
// that never ends or is very large cannot exhaust memory.
inline constexpr size_t kPageCharsNeeded = 32767;

// Reads the body: a first chunk into a buffer of 10,000 blanks, each later
// one into a fresh buffer of 1,000 blanks, at most 1,000 bytes a read, until
// a read leaves its buffer all blanks (normally the empty read at the end of
// the body) or enough is held. An address that cannot be opened reads
// nothing. Handles are closed whatever happens.
Text FetchUrlText(IInternet& internet, ICodePage& codePage, TextView address, int accessType);

}  // namespace fw
