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
    }
    return IDS_CSV_NOT_FOUND;
}

Text Number(size_t n) { return ToDecimal(static_cast<int64_t>(n)); }

}  // namespace

size_t CsvReport::Count(CsvMiss why) const {
    return static_cast<size_t>(
        std::count_if(missed.begin(), missed.end(), [&](const CsvMissedLine& m) { return m.why == why; }));
}

size_t CsvReport::Refused() const {
    return Count(CsvMiss::NotLoaded) + Count(CsvMiss::OtherServer) + Count(CsvMiss::NoCallHandler) +
           Count(CsvMiss::WrongKind);
}

bool StartsWithByteOrderMark(std::string_view bytes) {
    return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

Text CsvStatusLine(const CsvReport& r, StringTable& strings) {
    if (r.headerRefused) {
        Text line = strings.Load(IDS_CSV_HEADER_REFUSED);
        if (r.byteOrderMark) line += strings.Load(IDS_CSV_BOM_HINT);
        return line;
    }
    return FillIn(strings.Load(IDS_CSV_STATUS),
                  {Number(r.linesRead), Number(r.rowsAdded), Number(r.Count(CsvMiss::NotFound)),
                   Number(r.Count(CsvMiss::Ambiguous)), Number(r.Refused()), Number(r.Count(CsvMiss::AlreadyInGrid))});
}

Text CsvDetails(const CsvReport& r, StringTable& strings, size_t maxLines) {
    Text out = CsvStatusLine(r, strings);
    if (r.headerRefused) return out;
    if (r.missed.empty()) return out + u"\r\n\r\n" + strings.Load(IDS_CSV_NOTHING_TO_LIST);
    out += u"\r\n";
    const Text pattern = strings.Load(IDS_CSV_LINE);
    for (size_t i = 0; i < r.missed.size() && i < maxLines; ++i) {
        const CsvMissedLine& m = r.missed[i];
        Text reason = strings.Load(ReasonId(m.why));
        // The CSV source reads quotes as part of the alias, a likely reason
        // a name copied from a spreadsheet is not found.
        if (m.why == CsvMiss::NotFound && m.alias.find(u'"') != Text::npos)
            reason += strings.Load(IDS_CSV_QUOTED);
        out += u"\r\n" + FillIn(pattern, {Number(m.line), m.alias, reason});
    }
    if (r.missed.size() > maxLines)
        out += u"\r\n" + FillIn(strings.Load(IDS_CSV_MORE_LINES), {Number(r.missed.size() - maxLines)});
    return out;
}

}  // namespace fw
