/*
 * Writes a run record's rows as CSV and reads them back. RecordFileBytes joins the header line and
 * a RecordLine for each row into UTF-8 bytes; ReadRecordRows decodes such bytes, lets FieldReader
 * split them, finds the columns by their header names and builds the rows. The line end closes a
 * row: the writer puts one after each, and the reader takes a last line without one as cut off.
 * Unreadable lines are counted rather than raised as errors, but a missing Alias column raises
 * AppError.
 */
#include "records/RecordRows.h"

#include <array>
#include <utility>

#include "selection/SavedList.h"

namespace fw {
namespace {

// These values index kColumnNames and the array of found positions, so they must keep the order of
// the names; RecordLine writes its fields in that order too.
enum Column { kAlias, kObjectId, kExtension, kDisplayName, kOutcome, kError, kResult, kTime, kColumns };

constexpr std::array<const char16_t*, kColumns> kColumnNames = {
    u"Alias", u"ObjectID", u"Extension", u"DisplayName", u"Outcome", u"Error", u"Result", u"Time",
};

std::optional<int32_t> NumberOf(TextView field) {
    const Text trimmed = TrimBlanks(field);
    TextView text = trimmed;
    if (text.empty()) return std::nullopt;
    const bool negative = text[0] == u'-';
    if (negative) text.remove_prefix(1);
    // Eleven digits at most keep the sum far inside int64_t, so the int32_t range can be checked
    // afterwards. A lone minus sign ends here too.
    if (text.empty() || text.size() > 11) return std::nullopt;
    int64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

// Splits the text into lines of fields as the writer quotes them (and as a
// spreadsheet saves them): a quoted field runs to its closing quote, with
// doubled quotes and line breaks inside. Lines end at CR LF or LF.
class FieldReader {
public:
    // Keeps only a view: the text must outlive the reader.
    explicit FieldReader(TextView text) : text_(text) {}

    // The next line's fields; none at the end. `complete` is false when the
    // text ended inside the line (no line end after it).
    std::optional<std::vector<Text>> Next(bool& complete) {
        const size_t end = text_.size();
        if (at_ >= end) return std::nullopt;
        std::vector<Text> fields(1);
        fields.reserve(kColumns);
        bool quoted = false;
        // Whole runs of plain characters are taken at once: a record of a
        // hundred thousand rows is megabytes of them.
        while (at_ < end) {
            if (quoted) {
                const size_t quote = text_.find(u'"', at_);
                if (quote == TextView::npos) {
                    fields.back().append(text_.substr(at_));
                    at_ = end;
                    break;
                }
                fields.back().append(text_.substr(at_, quote - at_));
                at_ = quote + 1;
                // A doubled quote is one quote of the value, and the field goes on: "Smith,
                // ""Al""" reads as Smith, "Al".
                if (at_ < end && text_[at_] == u'"') {
                    fields.back() += u'"';
                    ++at_;
                } else {
                    quoted = false;
                }
                continue;
            }
            size_t plain = at_;
            while (plain < end && !IsSpecial(text_[plain])) ++plain;
            fields.back().append(text_.substr(at_, plain - at_));
            at_ = plain;
            if (at_ >= end) break;
            const char16_t c = text_[at_++];
            // A quote opens a quoted field only while the field is empty; later it is an ordinary
            // character, as is a CR with no LF after it.
            if (c == u'"' && fields.back().empty()) {
                quoted = true;
            } else if (c == u',') {
                fields.emplace_back();
            } else if (c == u'\n' || (c == u'\r' && at_ < end && text_[at_] == u'\n')) {
                if (c == u'\r') ++at_;
                complete = true;
                return fields;
            } else {
                fields.back() += c;
            }
        }
        // Also reached when a quoted field has no closing quote and so took in the rest of the
        // text.
        complete = false;
        return fields;
    }

private:
    static bool IsSpecial(char16_t c) { return c == u'"' || c == u',' || c == u'\n' || c == u'\r'; }

    TextView text_;
    size_t at_ = 0;
};

}  // namespace

Text RecordHeaderLine() {
    Text line;
    for (const char16_t* name : kColumnNames) line += (line.empty() ? u"" : u",") + Text(name);
    return line;
}

// A missing outcome or error leaves an empty field, which ReadRecordRows reads back as none. The
// outcome words and numbers hold nothing that needs quoting.
Text RecordLine(const RecordRow& row) {
    return CsvField(row.alias) + u"," + CsvField(row.objectId) + u"," + CsvField(row.extension) + u"," +
           CsvField(row.displayName) + u"," + (row.outcome ? WordOf(*row.outcome) : u"") + u"," +
           (row.error ? ToDecimal(*row.error) : Text()) + u"," + CsvField(row.result) + u"," + CsvField(row.time);
}

std::string RecordFileBytes(const std::vector<RecordRow>& rows) {
    Text text = RecordHeaderLine() + u"\r\n";
    for (const RecordRow& row : rows) text += RecordLine(row) + u"\r\n";
    return kUtf8Mark + ToUtf8(text);
}

RecordRead ReadRecordRows(std::string_view bytes) {
    // Left in place, the mark would stick to the first header name and hide the Alias column
    // there.
    if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(3);
    const Text text = FromUtf8(bytes);
    FieldReader reader(text);
    bool complete = true;
    const std::optional<std::vector<Text>> header = reader.Next(complete);
    std::array<int, kColumns> at;
    at.fill(-1);
    if (header) {
        // Columns may come in a different order or be absent; -1 marks an absent one, and of two
        // with the same name the first counts.
        for (size_t f = 0; f < header->size(); ++f)
            for (size_t c = 0; c < kColumns; ++c)
                if (at[c] < 0 && EqualsNoCase(TrimBlanks((*header)[f]), kColumnNames[c])) at[c] = static_cast<int>(f);
    }
    if (at[kAlias] < 0)
        throw AppError(kErrInvalidArgument, u"The file is not a run record: its first line names no Alias column.");

    RecordRead read;
    while (std::optional<std::vector<Text>> fields = reader.Next(complete)) {
        // A cut line is dropped even if its fields look whole, since its last value may be
        // shortened, such as 12 left of 1234.
        if (!complete) {
            read.cutAtEnd = true;
            ++read.unreadLines;
            break;
        }
        if (fields->size() == 1 && (*fields)[0].empty()) continue;  // an empty line
        // Each column has a field of its own: taken, not copied.
        auto field = [&](Column c) -> Text {
            const int i = at[c];
            // Each header field matches at most one column name, so no two columns share a
            // position and no field is moved from twice.
            return i >= 0 && static_cast<size_t>(i) < fields->size() ? std::move((*fields)[static_cast<size_t>(i)])
                                                                      : Text();
        };
        // A line too short to hold an alias is counted and passed over; other missing fields just
        // read as empty.
        if (static_cast<size_t>(at[kAlias]) >= fields->size()) {
            ++read.unreadLines;
            continue;
        }
        RecordRow row{.alias = field(kAlias),
                      .objectId = field(kObjectId),
                      .extension = field(kExtension),
                      .displayName = field(kDisplayName),
                      .outcome = OutcomeNamed(TrimBlanks(field(kOutcome))),
                      .error = NumberOf(field(kError)),
                      .result = field(kResult),
                      .time = field(kTime)};
        read.rows.push_back(std::move(row));
    }
    return read;
}

}  // namespace fw
