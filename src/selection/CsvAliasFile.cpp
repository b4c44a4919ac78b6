#include "selection/CsvAliasFile.h"

#include <limits>
#include <utility>

namespace fw {
namespace {

constexpr size_t kMinHeaderChars = 2;
constexpr char16_t kReplacement = u'\uFFFD';  // what the UTF decoders put for bytes they cannot read

TextView TrimSpaces(TextView t) {
    const size_t first = t.find_first_not_of(u' ');
    if (first == TextView::npos) return {};
    return t.substr(first, t.find_last_not_of(u' ') - first + 1);
}

// One record as the file holds it, in the file's own code units.
template <class C>
struct RawRecord {
    size_t line = 0;         // where it starts
    size_t begin = 0, end = 0;  // its units, the ending after the last line left out
    std::vector<std::basic_string<C>> fields;  // the first ones, as many as asked for
    size_t fieldCount = 0;
    std::optional<size_t> openQuoteLine;
};

// The file's code units, read record by record. A line ends at CR LF, CR
// or LF; quotes follow RFC 4180, with blanks allowed before an opening
// quote and whatever follows a closing quote kept as part of the field.
template <class C>
class Records {
public:
    explicit Records(std::basic_string_view<C> units) : v_(units) {}

    bool AtEnd() const { return pos_ >= v_.size(); }

    // Passes over a first line that starts with "#TYPE ", as a PowerShell
    // export writes it.
    void SkipTypeLine() {
        static constexpr char kType[] = "#TYPE ";
        for (size_t i = 0; i + 1 < sizeof kType; ++i)
            if (pos_ + i >= v_.size() || v_[pos_ + i] != static_cast<C>(kType[i])) return;
        while (pos_ < v_.size() && !IsBreak(v_[pos_])) ++pos_;
        if (pos_ < v_.size()) TakeBreak();
    }

    // The separator of the header that starts here: a comma outside quotes,
    // else a semicolon, else a tab; a comma when it has none.
    C HeaderSeparator() const {
        bool quoted = false, semicolon = false, tab = false;
        for (size_t i = pos_; i < v_.size(); ++i) {
            const C c = v_[i];
            if (c == C('"')) {
                quoted = !quoted;
            } else if (!quoted) {
                if (IsBreak(c)) break;
                if (c == C(',')) return C(',');
                semicolon |= c == C(';');
                tab |= c == C('\t');
            }
        }
        return semicolon ? C(';') : tab ? C('\t') : C(',');
    }

    // The next record, keeping the text of its first maxFields fields.
    bool Read(C separator, size_t maxFields, RawRecord<C>& r) {
        if (AtEnd()) return false;
        r = RawRecord<C>{};
        r.line = line_;
        r.begin = pos_;
        for (;;) {
            const bool keep = r.fieldCount < maxFields;
            std::basic_string<C> field;
            ++r.fieldCount;
            size_t quote = pos_;
            while (quote < v_.size() && v_[quote] == C(' ')) ++quote;
            if (quote < v_.size() && v_[quote] == C('"')) {
                const size_t openedOn = line_;
                pos_ = quote + 1;
                if (!ReadQuoted(keep, field)) {
                    r.openQuoteLine = openedOn;
                    r.end = pos_;
                    if (keep) r.fields.push_back(std::move(field));
                    return true;
                }
            }
            const size_t from = pos_;
            while (pos_ < v_.size() && v_[pos_] != separator && !IsBreak(v_[pos_])) ++pos_;
            if (keep) {
                field.append(v_.substr(from, pos_ - from));
                r.fields.push_back(std::move(field));
            }
            if (pos_ < v_.size() && v_[pos_] == separator) {
                ++pos_;
                continue;
            }
            r.end = pos_;
            if (pos_ < v_.size()) TakeBreak();
            return true;
        }
    }

    std::basic_string_view<C> Span(size_t begin, size_t end) const { return v_.substr(begin, end - begin); }

private:
    static bool IsBreak(C c) { return c == C('\r') || c == C('\n'); }

    void TakeBreak() {
        if (v_[pos_++] == C('\r') && pos_ < v_.size() && v_[pos_] == C('\n')) ++pos_;
        ++line_;
    }

    // After an opening quote: to the matching quote, "" giving one quote and
    // line breaks kept. False when the file ends first.
    bool ReadQuoted(bool keep, std::basic_string<C>& field) {
        for (;;) {
            const size_t from = pos_;
            while (pos_ < v_.size() && v_[pos_] != C('"') && !IsBreak(v_[pos_])) ++pos_;
            if (keep) field.append(v_.substr(from, pos_ - from));
            if (pos_ >= v_.size()) return false;
            if (IsBreak(v_[pos_])) {
                const size_t at = pos_;
                TakeBreak();
                if (keep) field.append(v_.substr(at, pos_ - at));
                continue;
            }
            ++pos_;  // the quote
            if (pos_ < v_.size() && v_[pos_] == C('"')) {
                if (keep) field += C('"');
                ++pos_;
                continue;
            }
            return true;
        }
    }

    std::basic_string_view<C> v_;
    size_t pos_ = 0;
    size_t line_ = 1;
};

}  // namespace

// The file's units in the width its encoding has: bytes for ANSI and UTF-8,
// 16-bit units for UTF-16.
class CsvAliasReader::Units {
public:
    Units(std::string_view bytes, CsvEncoding encoding, ICodePage& codePage)
        : encoding_(encoding), codePage_(codePage), narrow_(bytes) {
        if (encoding == CsvEncoding::Utf16Le) {
            wide_.reserve(bytes.size() / 2 + 1);
            for (size_t i = 0; i + 1 < bytes.size(); i += 2)
                wide_.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                                      static_cast<uint8_t>(bytes[i + 1]) << 8));
            if (bytes.size() % 2 != 0) wide_.push_back(kReplacement);  // half a unit
            wideRecords_.emplace(wide_);
        } else {
            narrowRecords_.emplace(narrow_);
        }
    }

    bool Wide() const { return wideRecords_.has_value(); }

    Text Decode(std::string_view field) const {
        return encoding_ == CsvEncoding::Utf8 ? FromUtf8(field) : codePage_.FromAnsi(field);
    }
    static Text Decode(std::u16string_view field) { return Text(field); }

    CsvEncoding encoding_;
    ICodePage& codePage_;
    std::string_view narrow_;
    std::u16string wide_;
    std::optional<Records<char>> narrowRecords_;
    std::optional<Records<char16_t>> wideRecords_;
    std::optional<CsvDataLine> pending_;  // a header whose quote never closes
};

namespace {

template <class C, class Decoder>
std::optional<CsvDataLine> ReadDataLine(Records<C>& records, char16_t separator, int column,
                                        const Decoder& decode, bool utf) {
    RawRecord<C> r;
    if (!records.Read(static_cast<C>(separator), static_cast<size_t>(column) + 1, r)) return std::nullopt;
    CsvDataLine out;
    out.line = r.line;
    if (r.openQuoteLine) {
        out.kind = CsvDataLine::Kind::OpenQuote;
        out.line = *r.openQuoteLine;
    } else if (r.begin == r.end) {
        out.kind = CsvDataLine::Kind::Empty;
    } else if (r.fieldCount <= static_cast<size_t>(column)) {
        out.kind = CsvDataLine::Kind::NoAliasField;
    } else {
        out.alias = Text(TrimSpaces(decode(r.fields[static_cast<size_t>(column)])));
        // A character the decoder could not read would make the alias
        // another one: such a line is not looked up.
        out.kind = utf && out.alias.find(kReplacement) != Text::npos ? CsvDataLine::Kind::Undecodable
                                                                     : CsvDataLine::Kind::Alias;
    }
    return out;
}

template <class C, class Decoder>
std::optional<int> ReadHeader(Records<C>& records, char16_t& separator, const Decoder& decode,
                              std::optional<CsvDataLine>& pending) {
    records.SkipTypeLine();
    separator = static_cast<char16_t>(records.HeaderSeparator());
    RawRecord<C> r;
    if (!records.Read(static_cast<C>(separator), std::numeric_limits<size_t>::max(), r)) return std::nullopt;
    if (decode(records.Span(r.begin, r.end)).size() < kMinHeaderChars) return std::nullopt;
    for (size_t i = 0; i < r.fields.size(); ++i) {
        if (!EqualsNoCase(TrimSpaces(decode(r.fields[i])), u"alias")) continue;
        if (r.openQuoteLine) pending = CsvDataLine{CsvDataLine::Kind::OpenQuote, *r.openQuoteLine, Text()};
        return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace

CsvAliasReader::CsvAliasReader(std::string_view bytes, ICodePage& codePage) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        format_.encoding = CsvEncoding::Utf8;
        bytes.remove_prefix(3);
    } else if (bytes.starts_with("\xFF\xFE")) {
        format_.encoding = CsvEncoding::Utf16Le;
        bytes.remove_prefix(2);
    } else {
        format_.bigEndianMark = bytes.starts_with("\xFE\xFF");
    }
    units_ = std::make_unique<Units>(bytes, format_.encoding, codePage);
    if (units_->Wide()) {
        column_ = ReadHeader(*units_->wideRecords_, format_.separator,
                             [](std::u16string_view f) { return Units::Decode(f); }, units_->pending_);
    } else {
        column_ = ReadHeader(*units_->narrowRecords_, format_.separator,
                             [this](std::string_view f) { return units_->Decode(f); }, units_->pending_);
    }
}

CsvAliasReader::~CsvAliasReader() = default;

std::optional<CsvDataLine> CsvAliasReader::Next() {
    if (!column_) return std::nullopt;
    if (units_->pending_) return std::exchange(units_->pending_, std::nullopt);
    const bool utf = format_.encoding != CsvEncoding::Ansi;
    if (units_->Wide())
        return ReadDataLine(*units_->wideRecords_, format_.separator, *column_,
                            [](std::u16string_view f) { return Units::Decode(f); }, utf);
    return ReadDataLine(*units_->narrowRecords_, format_.separator, *column_,
                        [this](std::string_view f) { return units_->Decode(f); }, utf);
}

}  // namespace fw
