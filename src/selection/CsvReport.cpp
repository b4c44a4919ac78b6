/*
 * Turns the record of one CSV add into text for the user. The counts are not stored: Count and
 * Refused tally them afresh from the missed list, and CsvStatusLine fills them into one pattern,
 * then appends notes on unread lines and on the file's format. CsvDetails starts from that status
 * line and lists the missed lines below it, while CsvLineMessages picks out just the two kinds
 * that have a message of their own.
 */
#include "selection/CsvReport.h"

#include <algorithm>

#include "localize/FerrowindResCONST.h"

namespace fw {
namespace {

int32_t ReasonId(CsvMiss why) {
    switch (why) {
        case CsvMiss::NotFound: return IDS_CSV_NOT_FOUND;
        case CsvMiss::Ambiguous: return IDS_CSV_AMBIGUOUS;
        case CsvMiss::NotLoaded: return IDS_CSV_NOT_LOADED;
        case CsvMiss::OtherServer: return IDS_CSV_OTHER_SERVER;
        case CsvMiss::NoCallHandler: return IDS_CSV_NO_CALL_HANDLER;
        case CsvMiss::WrongKind: return IDS_CSV_WRONG_KIND;
        case CsvMiss::AlreadyInGrid: return IDS_CSV_ALREADY_IN_GRID;
        case CsvMiss::Undecodable: return IDS_CSV_UNDECODABLE;
        case CsvMiss::NoAliasField:
        case CsvMiss::OpenQuote: break;  // lines of their own pattern
    }
    // Reached for the two kinds that CsvDetails writes itself before it asks for a reason, so this
    // is a fallback that gives every path an id.
    return IDS_CSV_NOT_FOUND;
}

Text Number(size_t n) { return ToDecimal(static_cast<int64_t>(n)); }

}  // namespace

size_t CsvReport::Count(CsvMiss why) const {
    return static_cast<size_t>(
        std::count_if(missed.begin(), missed.end(), [&](const CsvMissedLine& m) { return m.why == why; }));
}

size_t CsvReport::Refused() const {
    // Four kinds share one number in the status line; not found, ambiguous and already in the grid
    // have a number each there, so no missed line is counted twice.
    return Count(CsvMiss::NotLoaded) + Count(CsvMiss::OtherServer) + Count(CsvMiss::NoCallHandler) +
           Count(CsvMiss::WrongKind);
}

namespace {

// What the file was read as, when it is not ANSI text with commas.
Text FormatNote(const CsvFormat& f, StringTable& strings) {
    // Both parts must match for the note to be left out, so an ANSI file with semicolons still
    // gets one.
    if (f.encoding == CsvEncoding::Ansi && f.separator == u',') return Text();
    const Text encoding = f.encoding == CsvEncoding::Utf8      ? Text(u"UTF-8")
                          : f.encoding == CsvEncoding::Utf16Le ? Text(u"UTF-16 LE")
                                                               : Text(u"ANSI");
    const Text separator = f.separator == u'\t' ? strings.Load(IDS_CSV_TABS) : u"'" + Text(1, f.separator) + u"'";
    return FillIn(strings.Load(IDS_CSV_FORMAT), {encoding, separator});
}

// The lines that were never looked up, after the counts of those that were.
Text UnreadLinesNote(const CsvReport& r, StringTable& strings) {
    Text note;
    // A zero count is false here, so a kind that did not occur leaves no trace in the status line.
    if (const size_t n = r.Count(CsvMiss::NoAliasField))
        note += FillIn(strings.Load(IDS_CSV_NO_ALIAS_FIELD_COUNT), {Number(n)});
    if (const size_t n = r.Count(CsvMiss::Undecodable))
        note += FillIn(strings.Load(IDS_CSV_UNDECODABLE_COUNT), {Number(n)});
    // An open quote is told with its line number, not as a count; each such line adds a note of
    // its own.
    for (const CsvMissedLine& m : r.missed)
        if (m.why == CsvMiss::OpenQuote) note += FillIn(strings.Load(IDS_CSV_OPEN_QUOTE_STATUS), {Number(m.line)});
    return note;
}

}  // namespace

std::vector<Text> CsvLineMessages(const CsvReport& r, StringTable& strings) {
    std::vector<Text> out;
    for (const CsvMissedLine& m : r.missed) {
        if (m.why == CsvMiss::Ambiguous)
            out.push_back(strings.Load(IDS_ALIAS_AMBIGUOUS) + m.alias + strings.Load(IDS_SKIPPING_USER));
        else if (m.why == CsvMiss::NotLoaded)
            out.push_back(strings.Load(IDS_USER_WITH_ALIAS) + m.alias + strings.Load(IDS_UNKNOWN_LOAD_ERROR));
    }
    return out;
}

Text CsvStatusLine(const CsvReport& r, StringTable& strings) {
    if (r.headerRefused) {
        Text line = strings.Load(IDS_CSV_HEADER_REFUSED);
        // UTF-8 and UTF-16 LE are read; a big-endian file is the one form
        // whose mark still explains a refused header.
        if (r.format.bigEndianMark) line += strings.Load(IDS_CSV_BOM_HINT);
        // The format note is added here too, since a file read with the wrong separator or
        // encoding may not show the expected header.
        return line + FormatNote(r.format, strings);
    }
    return FillIn(strings.Load(IDS_CSV_STATUS),
                  {Number(r.linesRead), Number(r.rowsAdded), Number(r.Count(CsvMiss::NotFound)),
                   Number(r.Count(CsvMiss::Ambiguous)), Number(r.Refused()), Number(r.Count(CsvMiss::AlreadyInGrid))}) +
           UnreadLinesNote(r, strings) + FormatNote(r.format, strings);
}

Text CsvDetails(const CsvReport& r, StringTable& strings, size_t maxLines) {
    Text out = CsvStatusLine(r, strings);
    if (r.headerRefused) return out;
    if (r.missed.empty()) return out + u"\r\n\r\n" + strings.Load(IDS_CSV_NOTHING_TO_LIST);
    // Each entry below starts with its own line break, so this extra one leaves a blank line
    // between the status and the list.
    out += u"\r\n";
    const Text pattern = strings.Load(IDS_CSV_LINE);
    for (size_t i = 0; i < r.missed.size() && i < maxLines; ++i) {
        const CsvMissedLine& m = r.missed[i];
        if (m.why == CsvMiss::NoAliasField || m.why == CsvMiss::OpenQuote) {
            out += u"\r\n" + FillIn(strings.Load(m.why == CsvMiss::NoAliasField ? IDS_CSV_NO_ALIAS_FIELD
                                                                                   : IDS_CSV_OPEN_QUOTE),
                                      {Number(m.line)});
            continue;
        }
        Text reason = strings.Load(ReasonId(m.why));
        // The CSV source reads quotes as part of the alias, a likely reason
        // a name copied from a spreadsheet is not found.
        if (m.why == CsvMiss::NotFound && m.alias.find(u'"') != Text::npos)
            reason += strings.Load(IDS_CSV_QUOTED);
        out += u"\r\n" + FillIn(pattern, {Number(m.line), m.alias, reason});
    }
    // With 45 missed lines and the default limit of 40, the loop stops after 40 and this line
    // reports 5 more; at exactly 40 it is left out.
    if (r.missed.size() > maxLines)
        out += u"\r\n" + FillIn(strings.Load(IDS_CSV_MORE_LINES), {Number(r.missed.size() - maxLines)});
    return out;
}

}  // namespace fw
