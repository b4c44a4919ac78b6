#pragma once
// One function per reader of outside input. libFuzzer's targets call them,
// and the native regression test replays the seed corpus and every input
// that once broke a property through the same functions. Each checks what
// its reader promises, not only that it survives: a property that breaks
// aborts through FUZZ_CHECK.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fakes/FakeCodePage.h"
#include "fakes/FakeInternet.h"
#include "fakes/FakeMessageBoxes.h"
#include "fuzz/harness/FuzzInput.h"
#include "localize/StringTable.h"
#include "model/StandIn.h"
#include "platform/AppError.h"
#include "platform/LateObject.h"
#include "records/RecordRows.h"
#include "records/RunHeader.h"
#include "selection/CsvAliasFile.h"
#include "selection/ObjectIdText.h"
#include "support/FetchUrlText.h"
#include "support/UpdateCheck.h"

namespace fw::fuzz {

// The comma-separated reading every plain file had before the reader took
// quotes, marks and other separators: lines at CR or CR LF, fields at every
// comma, spaces trimmed. Each data line as "line:alias" or "line:-" (no
// field at the column); empty lines leave no trace.
inline std::optional<std::vector<std::string>> PlainReading(std::string_view bytes, FakeCodePage& codePage) {
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < bytes.size();) {
        const size_t cr = bytes.find('\r', start);
        lines.push_back(bytes.substr(start, cr == std::string_view::npos ? std::string_view::npos : cr - start));
        if (cr == std::string_view::npos) break;
        start = cr + 1;
        if (start < bytes.size() && bytes[start] == '\n') ++start;
    }
    auto fields = [](TextView line) {
        std::vector<Text> out;
        for (size_t start = 0;;) {
            const size_t comma = line.find(u',', start);
            Text f(line.substr(start, comma == TextView::npos ? TextView::npos : comma - start));
            const size_t first = f.find_first_not_of(u' ');
            out.push_back(first == Text::npos ? Text() : f.substr(first, f.find_last_not_of(u' ') - first + 1));
            if (comma == TextView::npos) return out;
            start = comma + 1;
        }
    };
    if (lines.empty()) return std::nullopt;
    const Text header = codePage.FromAnsi(lines[0]);
    if (header.size() < 2) return std::nullopt;
    const std::vector<Text> names = fields(header);
    const auto at = std::find_if(names.begin(), names.end(), [](const Text& f) { return EqualsNoCase(f, u"alias"); });
    if (at == names.end()) return std::nullopt;
    const size_t column = static_cast<size_t>(at - names.begin());
    std::vector<std::string> out;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const std::vector<Text> f = fields(codePage.FromAnsi(lines[i]));
        out.push_back(std::to_string(i + 1) + ":" + (column < f.size() ? ToUtf8(f[column]) : std::string("-")));
    }
    return out;
}

// The whole input is the file's bytes. The reader ends, its lines come in
// file order, and a plain file (no mark, no "#TYPE " line, no quote, no LF
// without a CR before it, a comma in its header) reads as it always did.
inline void CsvAliasFile(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FakeCodePage codePage;
    CsvAliasReader reader(bytes, codePage);
    const size_t breaks = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\r') +
                                              std::count(bytes.begin(), bytes.end(), '\n'));
    std::vector<std::string> lines;
    size_t last = 0;
    while (const std::optional<CsvDataLine> l = reader.Next()) {
        FUZZ_CHECK(reader.AliasColumn().has_value());
        FUZZ_CHECK(l->line > last && l->line <= breaks + 1);
        last = l->line;
        if (l->kind == CsvDataLine::Kind::Alias) {
            FUZZ_CHECK(l->alias.empty() || (l->alias.front() != u' ' && l->alias.back() != u' '));
            if (reader.Format().encoding != CsvEncoding::Ansi) FUZZ_CHECK(l->alias.find(u'\uFFFD') == Text::npos);
            lines.push_back(std::to_string(l->line) + ":" + ToUtf8(l->alias));
        } else if (l->kind == CsvDataLine::Kind::NoAliasField) {
            lines.push_back(std::to_string(l->line) + ":-");
        } else if (l->kind != CsvDataLine::Kind::Empty) {
            lines.push_back(std::to_string(l->line) + ":other");
        }
    }

    bool loneLf = false;
    for (size_t i = 0; i < size; ++i) loneLf |= bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
    const std::string_view head = bytes.substr(0, bytes.find('\r'));
    const bool plain = !bytes.starts_with("\xEF\xBB\xBF") && !bytes.starts_with("\xFF\xFE") &&
                       !bytes.starts_with("#TYPE ") && bytes.find('"') == std::string_view::npos && !loneLf &&
                       head.find(',') != std::string_view::npos;
    if (!plain) return;
    const std::optional<std::vector<std::string>> before = PlainReading(bytes, codePage);
    FUZZ_CHECK(before.has_value() == reader.AliasColumn().has_value());
    if (before) FUZZ_CHECK(*before == lines);
}

// Counts the problem lines a conversion reports; raises when asked to, as a
// log that cannot be written does.
struct CountingSink : ILogSink {
    int lines = 0;
    bool failWrites = false;
    // The conversion writes problem lines only.
    void WriteLogLine(TextView) override { FUZZ_CHECK(false); }
    void WriteErrorLine(TextView line) override {
        FUZZ_CHECK(line == kObjectIdErrorLine);
        ++lines;
        if (failWrites) throw AppError(kErrBadFileNameOrNumber);
    }
};

// First byte: the kind of value; the rest: its contents.
inline void ObjectIdToText(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const uint8_t kind = in.Byte();
    if (kind % 8 != 0) {
        // Anything but a byte array is empty text (empty) or a type mismatch.
        Variant v;
        switch (kind % 8) {
            case 1: v = Variant(in.Units(64)); break;
            case 2: v = Variant(static_cast<int16_t>(in.Unit())); break;
            case 3: v = Variant(in.I32()); break;
            case 4: v = Variant(static_cast<bool>(in.Byte() & 1)); break;
            case 5: v = Variant(NullValue{}); break;
            case 6: v = Variant(ObjectRef()); break;
            default: break;  // empty
        }
        try {
            const Text t = ObjectIdToText(v);
            FUZZ_CHECK(v.IsEmpty() && t.empty());
        } catch (const AppError& e) {
            FUZZ_CHECK(!v.IsEmpty() && e.Number() == kErrTypeMismatch);
        }
        return;
    }
    const Bytes b(data + (size > 0 ? 1 : 0), data + size);
    Text text;
    try {
        text = ObjectIdToText(Variant(b));
    } catch (const AppError& e) {
        FUZZ_CHECK(e.Number() == kErrOverflow && b.size() >= 20 && (b[0] > 210 || b[2] > 210));
        return;
    }
    if (b.size() < 20) {
        FUZZ_CHECK(text.empty());
        return;
    }
    FUZZ_CHECK(b[0] <= 210 && b[2] <= 210);
    FUZZ_CHECK(text.size() == b.size() / 2);
    // Each pair of bytes is one character, low byte first; the first two
    // keep their high byte and have their low one moved up, never wrapped.
    for (size_t k = 0; k < text.size(); ++k) {
        const char16_t pair = static_cast<char16_t>(b[2 * k] | (b[2 * k + 1] << 8));
        if (k >= 2) {
            FUZZ_CHECK(text[k] == pair);
        } else {
            FUZZ_CHECK((text[k] >> 8) == b[2 * k + 1]);
            FUZZ_CHECK((text[k] & 0xFF) > b[2 * k]);
        }
    }
    // Moved up by the same amount whatever the byte: equal bytes give equal
    // characters, and the order of the bytes is kept.
    FUZZ_CHECK(((text[0] & 0xFF) - b[0]) == ((text[1] & 0xFF) - b[2]));
    // The identifiers the directory makes (odd length, every odd byte and the
    // last 0, 7-bit characters) come back unchanged, with no problem line.
    bool madeShape = b.size() % 2 == 1 && b.back() == 0 && b[0] + kObjectIdShift < 0x80 &&
                     b[2] + kObjectIdShift < 0x80;
    for (size_t i = 0; i < b.size() && madeShape; ++i) madeShape = i % 2 == 1 ? b[i] == 0 : b[i] < 0x80;
    if (madeShape) {
        FakeCodePage codePage;
        CountingSink sink;
        const Variant back = ObjectIdFromText(text, codePage, sink);
        FUZZ_CHECK(sink.lines == 0 && back.AsBytes() == b);
    }
}

// A code page whose codes come from the input: any number, out of range too.
struct OddCodePage : ICodePage {
    int32_t codes[16] = {};
    std::string ToAnsi(TextView) override { return {}; }
    Text FromAnsi(std::string_view) override { return {}; }
    int AnsiCode(char16_t c) override { return codes[c % 16]; }
};

// First byte: code page and sink; then, for the odd code page, 16 codes;
// then the text's units.
inline void TextToObjectId(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const uint8_t mode = in.Byte();
    FakeCodePage plain;
    OddCodePage odd;
    const bool useOdd = mode & 1;
    if (useOdd)
        for (int32_t& c : odd.codes) c = (in.Byte() & 1) ? in.I32() : in.Byte();
    ICodePage& codePage = useOdd ? static_cast<ICodePage&>(odd) : plain;
    CountingSink sink;
    sink.failWrites = mode & 2;
    Text text;
    while (!in.Empty()) text.push_back(static_cast<char16_t>(in.Unit()));

    const Variant v = ObjectIdFromText(text, codePage, sink);  // never raises
    const size_t n = text.size();
    if (n < kMinObjectIdChars) {
        FUZZ_CHECK(v.AsText().empty() && sink.lines == 0);
        return;
    }
    const Bytes& b = v.AsBytes();
    FUZZ_CHECK(b.size() == 2 * n + 1);
    // Every character is one ANSI byte and a 0 (a code the byte cannot hold
    // is written as a problem line and becomes 0); the first two are the
    // ones the text form moves, so reading the bytes back as text gives each
    // of them again, or writes a problem line for it.
    const Text back = ObjectIdToText(v);
    FUZZ_CHECK(back.size() == n);
    int expectedLines = 0;
    for (size_t k = 0; k < n; ++k) {
        FUZZ_CHECK(b[2 * k + 1] == 0);
        const int code = codePage.AnsiCode(text[k]);
        const bool fits = code >= 0 && code <= 255;
        if (!fits) ++expectedLines;
        if (k >= 2) {
            FUZZ_CHECK(b[2 * k] == (fits ? code : 0));
            FUZZ_CHECK(back[k] == b[2 * k]);
        } else if (back[k] != code) {
            ++expectedLines;
        }
    }
    FUZZ_CHECK(b.back() == 0 && sink.lines == expectedLines);
}

// A language library as odd as the input makes it: any count back, text of
// any length, units of any value, failures, and a built-in table with gaps.
struct OddResourceStrings : IResourceStrings {
    explicit OddResourceStrings(FuzzInput& in) : in_(in) {}
    int lastCount = 0;
    bool loadThrew = false, builtInThrew = false;
    Text lastBuffer, builtIn;

    int LoadText(LibraryHandle, uint32_t, char16_t* buffer, int capacity) override {
        const uint8_t how = in_.Byte();
        if (how % 11 == 0) {
            loadThrew = true;
            throw AppError(in_.I32(), in_.Units(40));
        }
        const Text units = in_.Units(how % 3 == 0 ? 4000 : 80);
        const size_t n = std::min(units.size(), static_cast<size_t>(capacity));
        std::copy_n(units.data(), n, buffer);
        lastBuffer.assign(buffer, static_cast<size_t>(capacity));
        switch (how % 5) {
            case 0: lastCount = static_cast<int>(units.size()); break;  // may exceed what fits
            case 1: lastCount = in_.I32(); break;                        // anything at all
            case 2: lastCount = 0; break;
            default: lastCount = static_cast<int>(std::min(units.size(), static_cast<size_t>(capacity - 1))); break;
        }
        return lastCount;
    }
    Text BuiltInString(uint32_t) override {
        if (in_.Byte() % 4 == 0) {
            builtInThrew = true;
            throw AppError(kErrResourceNotFound, u"Resource not found");
        }
        builtIn = in_.Units(200);
        return builtIn;
    }

  private:
    FuzzInput& in_;
};

inline void StringLookup(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    FakeMessageBoxes boxes;
    LibraryHandle library = in.U32();
    for (int call = 0; call < 8 && !in.Empty(); ++call) {
        OddResourceStrings resources(in);
        StringTable strings(resources, boxes, library);
        const int32_t id = (in.Byte() & 1) ? in.I32() : static_cast<int32_t>(in.Unit());
        const size_t boxesBefore = boxes.shown.size();
        const Text result = strings.Load(id);  // never raises
        const bool validId = id >= 0 && id <= 0xFFFF;
        const int count = resources.loadThrew ? 0 : resources.lastCount;
        if (validId && count > 0) {
            // The library's text, cut to the buffer less its terminator.
            FUZZ_CHECK(result.size() == static_cast<size_t>(std::min(count, 1199)));
            FUZZ_CHECK(result == TextView(resources.lastBuffer).substr(0, result.size()));
            FUZZ_CHECK(boxes.shown.size() == boxesBefore);
        } else {
            const bool fallbackFailed = !validId || resources.builtInThrew;
            FUZZ_CHECK(result == (fallbackFailed ? Text() : resources.builtIn));
            const size_t failures = (resources.loadThrew ? 1 : 0) + (fallbackFailed ? 1 : 0);
            FUZZ_CHECK(boxes.shown.size() == boxesBefore + failures);
        }
        FUZZ_CHECK(result.size() <= 1199 || (!(validId && count > 0)));
    }
}

// The whole input is the fixture text. A fixture that loads is then walked a
// little, the way the program walks it, so odd contents that pass the reader
// meet the objects too. Only AppError may come out.
inline void FixtureReader(const uint8_t* data, size_t size) {
    std::shared_ptr<standin::Server> server;
    try {
        server = standin::Server::FromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const AppError& e) {
        FUZZ_CHECK(e.Number() == standin::kErrBadFixture);
        return;
    }
    auto tolerant = [](auto&& call) {
        try {
            call();
        } catch (const AppError&) {
        }
    };
    (void)server->Registry();
    tolerant([&] {
        const ObjectRef manager = server->NewDirectoryManager();
        Invoke(manager, u"Initialize", {Variant(ObjectRef())});
        const ObjectRef session = Invoke(manager, u"CreatePelmSession").AsObject();
        const ObjectRef root = Invoke(session, u"Root").AsObject();
        const ObjectRef notifier =
            Invoke(server->NewServerControl(), u"GetComponent", {Variant(u"Notifier")}).AsObject();
        const ObjectRef items = Invoke(Invoke(root, u"Subscribers").AsObject(), u"Items").AsObject();
        int seen = 0;
        for (ObjectRef s; seen < 20 && (s = Invoke(items, u"Next").AsObject()); ++seen) {
            tolerant([&] { Invoke(root, u"ObjectById", {Invoke(s, u"Get", {Variant(int32_t{0x0FFF2011})})}); });
            tolerant([&] { Invoke(Invoke(s, u"CallHandler").AsObject(), u"Get", {Variant(int32_t{0x70030008})}); });
            tolerant([&] {
                const ObjectRef devices = Invoke(Invoke(s, u"MessageWaiting").AsObject(), u"Devices").AsObject();
                Invoke(Invoke(devices, u"Item").AsObject(), u"Get", {Variant(int32_t{0x62530008})});
            });
            tolerant([&] { Invoke(notifier, u"Logout", {Variant(s)}); });
        }
    });
    for (const std::string& state : server->StateNames()) tolerant([&] { server->SwitchState(state); });
    (void)server->JournalLines();
}

// The version page: its first byte picks the reader, the rest is the input.
// 0 pads the rest as a version text; 1 and 2 parse it as a page, 2 behind a
// filler the input sizes, so a marker can straddle the characters looked at;
// 3 serves it as the body the page fetch reads.
namespace version_page {

inline std::vector<TextView> SplitAtStops(TextView text) {
    std::vector<TextView> parts;
    size_t start = 0;
    for (;;) {
        const size_t stop = text.find(u'.', start);
        parts.push_back(text.substr(start, stop == TextView::npos ? TextView::npos : stop - start));
        if (stop == TextView::npos) return parts;
        start = stop + 1;
    }
}

inline bool AllDigits(TextView t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

inline TextView WithoutLeadingZeros(TextView t) {
    const size_t first = t.find_first_not_of(u'0');
    return first == TextView::npos ? TextView(u"0") : t.substr(first);
}

inline void Pad(const Text& text) {
    FakeMessageBoxes boxes;
    const Text padded = PadVersionString(text, boxes);
    if (text.size() < 4) {
        FUZZ_CHECK(padded.empty() && boxes.shown.empty());
        return;
    }
    if (text.find(u'.') == Text::npos) {
        FUZZ_CHECK(padded.empty() && boxes.shown.size() == 1);
        return;
    }
    FUZZ_CHECK(boxes.shown.empty());
    const std::vector<TextView> in = SplitAtStops(text), out = SplitAtStops(padded);
    FUZZ_CHECK(in.size() == out.size());
    for (size_t i = 0; i < in.size() && i < out.size(); ++i) {
        if (AllDigits(in[i])) {
            // The same number, shown with at least four digits.
            FUZZ_CHECK(AllDigits(out[i]) && out[i].size() >= 4);
            FUZZ_CHECK(WithoutLeadingZeros(in[i]) == WithoutLeadingZeros(out[i]));
        } else {
            FUZZ_CHECK(in[i] == out[i]);
        }
    }
}

inline void Parse(const Text& page) {
    FakeMessageBoxes boxes;
    const Text version = ParsePublishedVersion(page, boxes);
    FUZZ_CHECK(boxes.shown.size() <= 1);
    FUZZ_CHECK(std::all_of(version.begin(), version.end(),
                           [](char16_t c) { return c == u'.' || (c >= u'0' && c <= u'9'); }));
    // A version stands behind the marker and the face name; without them the
    // search positions read as 0, so it can only start at character 11.
    // Only the characters looked at count.
    if (!version.empty()) {
        const Text lower = [&] {
            Text t(page.substr(0, kPageCharsNeeded));
            for (char16_t& c : t)
                if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
            return t;
        }();
        const size_t marker = lower.find(u">version<");
        const bool found = marker != Text::npos && lower.find(u"helvetica", marker) != Text::npos;
        FUZZ_CHECK(found || page[10] == u'.' || (page[10] >= u'0' && page[10] <= u'9'));
    }
    if (page.size() > kPageCharsNeeded) {
        FakeMessageBoxes cutBoxes;
        FUZZ_CHECK(ParsePublishedVersion(TextView(page).substr(0, kPageCharsNeeded), cutBoxes) == version);
        FUZZ_CHECK(cutBoxes.shown.size() == boxes.shown.size());
    }
}

// Records what every read handed over, so the reason reading stopped shows.
class ReadRecorder : public IInternet {
public:
    explicit ReadRecorder(FakeInternet& inner) : inner_(inner) {}
    InternetHandle Open(TextView agent, int access) override { return inner_.Open(agent, access); }
    InternetHandle OpenUrl(InternetHandle s, TextView url) override { return inner_.OpenUrl(s, url); }
    size_t Read(InternetHandle url, char* buffer, size_t size) override {
        const size_t n = inner_.Read(url, buffer, size);
        reads.emplace_back(buffer, n);
        return n;
    }
    void Close(InternetHandle h) override { inner_.Close(h); }
    std::vector<std::string> reads;

private:
    FakeInternet& inner_;
};

inline void Fetch(FuzzInput& in) {
    FakeInternet internet;
    const uint8_t flags = in.Byte();
    internet.endless = flags & 1;
    internet.openFails = (flags & 0x0E) == 0x0E;
    internet.openUrlFails = (flags & 0x70) == 0x70;
    for (int i = 0, n = in.Byte() % 8; i < n; ++i) internet.chunkSizes.push_back(in.Unit() % 1200);
    internet.body = in.Bytes(4000);
    ReadRecorder recorder(internet);
    FakeCodePage codePage;
    const Text page = FetchUrlText(recorder, codePage, u"http://site/page.htm", kInternetAccessPreconfig);

    // The body's first bytes, as served, and never much past what is needed.
    std::string held;
    for (const std::string& r : recorder.reads) held += r;
    FUZZ_CHECK(page == codePage.FromAnsi(held));
    FUZZ_CHECK(held.size() == internet.bytesServed);
    FUZZ_CHECK(page.size() < kPageCharsNeeded + 1000);
    for (size_t asked : internet.readSizes) FUZZ_CHECK(asked <= 1000);
    if (!internet.body.empty() && !internet.endless)
        FUZZ_CHECK(internet.body.compare(0, held.size(), held) == 0);
    // Reading stopped early only on a read that gave nothing but blanks.
    if (held.size() < kPageCharsNeeded && !recorder.reads.empty()) {
        const std::string& last = recorder.reads.back();
        FUZZ_CHECK(std::all_of(last.begin(), last.end(), [](char c) { return c == ' '; }));
    }
    // Both handles closed, the address's first, whatever was opened.
    const bool opened = !internet.openFails;
    const bool urlOpened = opened && !internet.openUrlFails;
    std::vector<InternetHandle> expected;
    if (urlOpened) expected.push_back(FakeInternet::kUrl);
    if (opened) expected.push_back(FakeInternet::kSession);
    FUZZ_CHECK(internet.closed == expected);
}

}  // namespace version_page

inline void VersionPage(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const uint8_t reader = in.Byte() % 4;
    FakeCodePage codePage;
    if (reader == 3) return version_page::Fetch(in);
    if (reader == 2) {
        const size_t filler = kPageCharsNeeded - 64 + in.Byte();
        std::string page(filler, 'x');
        page.append(reinterpret_cast<const char*>(data) + 2, size > 2 ? size - 2 : 0);
        return version_page::Parse(codePage.FromAnsi(page));
    }
    const Text rest = codePage.FromAnsi(
        std::string_view(reinterpret_cast<const char*>(data), size).substr(size > 0 ? 1 : 0));
    if (reader == 0) return version_page::Pad(rest);
    version_page::Parse(rest);
}

// A run record's rows, as a spreadsheet may have saved the file again:
// either refused for want of an Alias column, or read into rows that the
// writer writes and the reader reads back as they were (a line break
// inside a field comes back as LF, as the writer writes it).
inline void RunRecordRows(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RecordRead read;
    try {
        read = ReadRecordRows(bytes);
    } catch (const AppError&) {
        return;
    }
    for (RecordRow& row : read.rows)
        for (Text* field : {&row.alias, &row.objectId, &row.extension, &row.displayName, &row.result, &row.time}) {
            Text lf;
            for (size_t i = 0; i < field->size(); ++i) {
                if ((*field)[i] == u'\r') {
                    lf += u'\n';
                    if (i + 1 < field->size() && (*field)[i + 1] == u'\n') ++i;
                } else {
                    lf += (*field)[i];
                }
            }
            *field = lf;
        }
    const RecordRead again = ReadRecordRows(RecordFileBytes(read.rows));
    FUZZ_CHECK(again.rows == read.rows);
    FUZZ_CHECK(again.unreadLines == 0);
}

// A run header: either refused with an AppError, or read into a header
// that writes and reads back the same.
inline void RunHeaderJson(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RunHeader header;
    try {
        header = ReadHeaderJson(bytes);
    } catch (const AppError&) {
        return;
    }
    FUZZ_CHECK(ReadHeaderJson(HeaderJson(header)) == header);
}

}  // namespace fw::fuzz
