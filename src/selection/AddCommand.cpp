#include "selection/AddCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "core/PropertyTags.h"
#include "localize/AccessKeys.h"
#include "localize/FerrowindResCONST.h"
#include "selection/CsvAliasFile.h"
#include "selection/ExtensionNumber.h"
#include "selection/OrDefault.h"

namespace fw {
namespace {

constexpr int16_t kKindSubscriber = 1;
constexpr int16_t kKindSubscriberToo = 3;
constexpr int16_t kRestrictEqual = 1;
constexpr double kUnreadableExtension = -1;

// The range bounds: an optional sign, digits with at most one decimal
// point, an optional exponent, blanks around. The value is the one the text
// denotes.
std::optional<double> ParseBound(TextView text) {
    std::string ascii;
    for (char16_t c : text) {
        if (c > 0x7F) return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    const size_t first = ascii.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const size_t last = ascii.find_last_not_of(" \t");
    const std::string t = ascii.substr(first, last - first + 1);
    size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    size_t digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') {
            ++digits;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        const size_t expStart = j;
        while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j;
        if (j == expStart) return std::nullopt;
        i = j;
    }
    if (i != t.size()) return std::nullopt;
    const double v = std::strtod(t.c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// The data lines of a CSV file, for the progress: its line ends after the
// header's, quoted line breaks counted too. An estimate, never a limit.
int64_t DataLinesAbout(std::string_view bytes) {
    // LF ends a line in every form but the old Mac one (CR alone); in UTF-16
    // LE its byte stands alone too.
    const char end = bytes.find('\n') != std::string_view::npos ? '\n' : '\r';
    int64_t ends = std::count(bytes.begin(), bytes.end(), end);
    if (!bytes.empty() && bytes.find_last_not_of(std::string_view("\r\n\0", 3)) > bytes.find_last_of(end)) ++ends;
    return ends > 1 ? ends - 1 : 0;
}

// Thrown out of a walk when the user asked to stop; no std::exception, so
// the sources' "a walk that fails yields nothing more" does not take it.
struct WalkStopped {};

class AddCommand {
public:
    explicit AddCommand(const AddCommandServices& s)
        : s_(s), rowsBefore_(s.grid.Model().RowCount()) {}

    AddOutcome TakeOutcome() { return std::move(outcome_); }

    void Run(const SelectionInput& input) {
        const double started = s_.pacer.Clock().MonotonicSeconds();
        s_.progress.Begin(WorkKind::Add, 0);
        {
            // The grid shows the rows at the walk's end, in one repaint.
            const SubscriberGrid::NoticesHeld held(s_.grid);
            try {
                RunSource(input);
            } catch (const WalkStopped&) {
                outcome_.stopped = true;
            } catch (...) {
                s_.progress.End(Summary(started));
                throw;
            }
        }
        s_.progress.End(Summary(started));
    }

private:
    int64_t Added() const { return s_.grid.Model().RowCount() - rowsBefore_; }

    WorkSummary Summary(double started) const {
        return {.kind = WorkKind::Add,
                .stopped = outcome_.stopped,
                .done = walked_,
                .added = Added(),
                .seconds = s_.pacer.Clock().MonotonicSeconds() - started};
    }

    // Before each candidate: the window's messages when due, where the walk
    // stands (the alias shown is the last row added), and the stop request.
    // By time alone: a candidate takes microseconds, so a Stop waits at most
    // one pump interval, and looking for input before each one would cost
    // the walk more than the walk itself under Wine.
    void NextCandidate() {
        s_.pacer.YieldWhenDue();
        const GridModel& model = s_.grid.Model();
        const int rows = model.RowCount();
        s_.progress.Step({.done = walked_,
                          .total = total_,
                          .added = Added(),
                          .item = rows > rowsBefore_ ? TextView(model.Cell(rows, kAliasCol)) : TextView()});
        if (s_.progress.StopRequested()) throw WalkStopped{};
        ++walked_;
    }

    // How many candidates a walk will offer, for the progress; 0 when the
    // server cannot tell.
    void CountFrom(const ObjectRef& cursor) {
        total_ = OrDefault([&] { return static_cast<int64_t>(Invoke(cursor, u"Count").AsInt32()); }, int64_t{0});
    }

    // False when the command ended early with a message.
    bool RunSource(const SelectionInput& in) {
        input_ = &in;
        root_ = DirectoryRoot(OrDefault([&] { return Invoke(s_.session, u"Root").AsObject(); }, ObjectRef()));
        switch (in.source) {
            case SelectionSource::All: AllSubscribers(); return true;
            case SelectionSource::ExtensionRange: return ExtensionRange(in.rangeLow, in.rangeHigh);
            case SelectionSource::DistributionList: return DistributionList(in.distributionList);
            case SelectionSource::ClassOfService: return ClassOfService(in.classOfService);
            case SelectionSource::Switch: Switch(in.switchEntry); return true;
            case SelectionSource::CsvFile: CsvFile(in.csvPath); return true;
        }
        return true;
    }

    bool EndWith(AddRefusal why) {
        outcome_.refusal = why;
        return false;
    }

    // Every source offers its rows here, so the outcome counts what the grid took.
    RowOffer AddRow(const Subscriber& s, const CallHandler& h, std::optional<int16_t> kind) {
        ++offered_;
        const RowOffer offer = s_.grid.AddSubscriberRow(s, h, kind);
        if (offer == RowOffer::Added) ++outcome_.rowsAdded;
        return offer;
    }

    // The subscriber's kind, read once for the kind test and the row; none
    // when it cannot be read.
    static std::optional<int16_t> KindOf(const Subscriber& s) {
        try {
            return s.Get(tag::SubscriberKind).AsInt16();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // The kind test of every source; a kind that cannot be read passes, and
    // AddSubscriberRow then refuses the subscriber.
    static bool Qualifies(std::optional<int16_t> kind) {
        return !kind || *kind == kKindSubscriber || *kind == kKindSubscriberToo;
    }

    static CallHandler CallHandlerOf(const Subscriber& s) {
        return OrDefault([&] { return s.GetCallHandler(); }, CallHandler());
    }

    void Offer(const Subscriber& s, const CallHandler& h) {
        const std::optional<int16_t> kind = KindOf(s);
        if (Qualifies(kind)) AddRow(s, h, kind);
    }

    // A home-server identifier that cannot be read is not this server's:
    // no subscriber of another server slips in.
    bool IsLocal(const Subscriber& s) const {
        return OrDefault([&] { return EqualsNoCase(TrimBlanks(s.Get(tag::HomeServerId).AsText()), s_.homeServerId); },
                         false);
    }

    // Walks an enumerator, each candidate's failure skipping that candidate
    // only. A walk that cannot start yields nothing; one that breaks off
    // after its start is kept for the outcome.
    void Walk(const ObjectRef& items, const std::function<void(const ObjectRef&)>& visit) {
        CountFrom(items);
        try {
            if (std::optional<AppError> broke = WalkEnumerator(items, [&](const ObjectRef& item) {
                    NextCandidate();
                    try {
                        visit(item);
                    } catch (const std::exception&) {
                    }
                }))
                WalkBroke(*broke);
        } catch (const std::exception&) {
        }
    }

    void WalkBroke(const AppError& e) {
        outcome_.walkFailure = WalkFailure{SourceName(), offered_, e.Number(), e.Description()};
    }

    // The source as the window's frame shows it: the option's caption and
    // what was chosen beside it.
    Text SourceName() {
        const SelectionInput& in = *input_;
        auto caption = [&](int32_t id) { return WithoutAccessKey(s_.strings.Load(id)); };
        auto chosen = [&](int32_t id, const BoundList& list, int entry) {
            Text name = caption(id);
            if (entry >= 0 && static_cast<size_t>(entry) < list.Visible().size())
                name += u" " + list.Visible()[static_cast<size_t>(entry)].display;
            return name;
        };
        switch (in.source) {
            case SelectionSource::ExtensionRange:
                return caption(IDS_EXTENSION_FROM) + u" " + in.rangeLow + u" " +
                       caption(IDS_EXTENSION_TO) + u" " + in.rangeHigh;
            case SelectionSource::DistributionList:
                return chosen(IDS_BY_DISTRIBUTION_LIST, s_.lists.distributionLists, in.distributionList);
            case SelectionSource::ClassOfService:
                return chosen(IDS_BY_COS, s_.lists.classesOfService, in.classOfService);
            case SelectionSource::Switch: {
                Text name = caption(IDS_BY_SWITCH);
                if (in.switchEntry >= 0 && static_cast<size_t>(in.switchEntry) < s_.lists.switches.size())
                    name += u" " + s_.lists.switches[static_cast<size_t>(in.switchEntry)];
                return name;
            }
            case SelectionSource::CsvFile: return caption(IDS_BY_CSV_FILE) + u" " + in.csvPath;
            case SelectionSource::All: break;
        }
        return caption(IDS_ALL_SUBSCRIBERS);
    }

    // Items of the subscriber collection, restricted to the listed ones or
    // not; a collection that cannot be obtained yields nothing more.
    void ForEachSubscriber(bool restricted, const std::function<void(const Subscriber&)>& visit) {
        const ObjectRef items = OrDefault([&] { return Items(root_.Subscribers()); }, ObjectRef());
        if (!items) return;
        if (restricted) {
            try {
                Invoke(items, u"Restrict",
                       {Variant(tag::ListingRestriction), Variant(kRestrictEqual), Variant(true)});
            } catch (const std::exception&) {
            }
        }
        Walk(items, [&](const ObjectRef& s) { visit(Subscriber(s)); });
    }

    void AllSubscribers() {
        ForEachSubscriber(true, [&](const Subscriber& s) {
            const std::optional<int16_t> kind = KindOf(s);
            if (!Qualifies(kind)) return;
            const CallHandler h = CallHandlerOf(s);
            if (!h.IsNone()) AddRow(s, h, kind);
        });
    }

    bool ExtensionRange(TextView lowText, TextView highText) {
        const std::optional<double> low = ParseBound(lowText), high = ParseBound(highText);
        if (!low || !high) return EndWith(AddRefusal::RangeNotNumeric);
        if (!(*low >= 0 && *high >= 0 && *low <= *high)) return EndWith(AddRefusal::RangeOrder);

        const ObjectRef items = OrDefault([&] { return Items(root_.CallHandlers()); }, ObjectRef());
        Walk(items, [&](const ObjectRef& ref) {
            const CallHandler h(ref);
            if (!TakesPartInRanges(h)) return;
            const double ext = OrDefault([&] { return ExtensionNumber(h.Get(tag::Extension).AsText()); },
                                         kUnreadableExtension);
            if (ext < *low || ext > *high) return;
            const Subscriber owner = OrDefault([&] { return h.Owner(); }, Subscriber());
            if (!owner.IsNone()) Offer(owner, h);
        });
        return true;
    }

    // Only a flag read as true takes part: false, no value or a flag that
    // cannot be read keeps the handler out, so no extension slips in.
    static bool TakesPartInRanges(const CallHandler& h) {
        try {
            const Variant flag = h.Get(tag::TakesPartInRanges);
            if (flag.IsEmpty() || flag.IsNull()) return false;
            return flag.AsBool();
        } catch (const std::exception&) {
            return false;
        }
    }

    // Find (alias) of the chosen entry on a collection: its first match
    // (none when First fails), or nothing at all when the search finds no
    // object or its count cannot be read.
    static std::optional<ObjectRef> FindChosen(const BoundList& list, int entry, const std::function<ObjectRef()>& collection) {
        const Text alias = list.AliasAt(entry).value_or(Text());
        const ObjectRef c = OrDefault(collection, ObjectRef());
        const SearchResult found(OrDefault([&] { return Invoke(c, u"Find", {Variant(alias)}).AsObject(); }, ObjectRef()));
        if (OrDefault([&] { return found.Count(); }, 0) < 1) return std::nullopt;
        return OrDefault([&] { return found.First(); }, ObjectRef());
    }

    bool ClassOfService(int entry) {
        const std::optional<ObjectRef> found =
            FindChosen(s_.lists.classesOfService, entry, [&] { return root_.ClassesOfService(); });
        if (!found) return EndWith(AddRefusal::NoClassOfService);
        const DirObject cos(*found);
        // Compared byte for byte; an identifier that cannot be read matches
        // nothing, so no subscriber of another class slips in.
        const std::optional<Bytes> cosId =
            OrDefault([&] { return std::optional<Bytes>(cos.Get(tag::ObjectId).AsBytes()); }, std::optional<Bytes>());
        if (!cosId) return true;
        ForEachSubscriber(true, [&](const Subscriber& s) {
            const std::optional<int16_t> kind = KindOf(s);
            if (!Qualifies(kind)) return;
            const CallHandler h = CallHandlerOf(s);
            if (h.IsNone()) return;
            const bool same = OrDefault([&] { return s.Get(tag::CosId).AsBytes() == *cosId; }, false);
            if (same) AddRow(s, h, kind);
        });
        return true;
    }

    bool DistributionList(int entry) {
        const std::optional<ObjectRef> found =
            FindChosen(s_.lists.distributionLists, entry, [&] { return root_.DistributionLists(); });
        if (!found) return EndWith(AddRefusal::NoDistributionList);
        const fw::DistributionList list(*found);
        const ObjectRef members = OrDefault([&] { return list.Members(); }, ObjectRef());
        // A First that fails is a walk that never started: nothing more. A
        // Next that fails ends the walk part-way.
        CountFrom(members);
        ObjectRef m = OrDefault([&] { return Invoke(members, u"First").AsObject(); }, ObjectRef());
        while (m) {
            NextCandidate();
            const Subscriber s(OrDefault([&] { return Invoke(m, u"Subscriber").AsObject(); }, ObjectRef()));
            const CallHandler h = s.IsNone() ? CallHandler() : CallHandlerOf(s);
            if (!h.IsNone()) Offer(s, h);
            try {
                m = Invoke(members, u"Next").AsObject();
            } catch (const std::exception& e) {
                WalkBroke(AsAppError(e));
                break;
            }
        }
        return true;
    }

    void Switch(int position) {
        ForEachSubscriber(false, [&](const Subscriber& s) {
            const std::optional<int16_t> kind = KindOf(s);
            if (!Qualifies(kind) || !IsLocal(s)) return;
            // A switch number that cannot be read matches no switch.
            const std::optional<int16_t> number = OrDefault(
                [&] { return std::optional<int16_t>(s.Get(tag::SwitchNumber).AsInt16()); }, std::optional<int16_t>());
            if (number != position) return;
            const CallHandler h = CallHandlerOf(s);
            if (!h.IsNone()) AddRow(s, h, kind);
        });
    }

    void CsvFile(const Text& path) {
        std::string bytes;
        try {
            if (path.empty()) throw AppError(kErrBadFileNameOrNumber);
            bytes = s_.files.ReadAllBytes(path);
        } catch (const std::exception&) {
            return FileProblem(AddRefusal::CsvNotOpened);
        }
        CsvReport& report = outcome_.csvReport.emplace();
        std::optional<CsvAliasReader> reader;
        try {
            reader.emplace(bytes, s_.codePage);
            report.format = reader->Format();
        } catch (const std::exception&) {
            reader.reset();  // a header that cannot be read is a header refused
        }
        if (!reader || !reader->AliasColumn()) {
            report.headerRefused = true;
            return FileProblem(AddRefusal::CsvNotValid);
        }

        const ObjectRef subscribers = OrDefault([&] { return root_.Subscribers(); }, ObjectRef());
        total_ = DataLinesAbout(bytes);
        for (;;) {
            std::optional<CsvDataLine> line;
            try {
                line = reader->Next();
            } catch (const std::exception&) {
                ++report.linesRead;
                NextCandidate();
                continue;  // a line that cannot be read or split is passed over
            }
            if (!line) break;
            NextCandidate();
            ++report.linesRead;
            std::optional<CsvMiss> miss;
            switch (line->kind) {
                case CsvDataLine::Kind::Empty: continue;  // no alias, in any column
                case CsvDataLine::Kind::NoAliasField: miss = CsvMiss::NoAliasField; break;
                case CsvDataLine::Kind::OpenQuote: miss = CsvMiss::OpenQuote; break;
                case CsvDataLine::Kind::Undecodable: miss = CsvMiss::Undecodable; break;
                case CsvDataLine::Kind::Alias:
                    try {
                        miss = CsvLine(subscribers, line->alias);
                    } catch (const std::exception&) {
                        continue;
                    }
                    break;
            }
            if (miss) {
                report.missed.push_back({line->line, line->alias, *miss});
            } else {
                ++report.rowsAdded;
            }
        }
    }

    // The line's subscriber offered to the grid; what kept it out, if anything.
    std::optional<CsvMiss> CsvLine(const ObjectRef& subscribers, const Text& alias) {
        const SearchResult found(OrDefault(
            [&] { return Invoke(subscribers, u"FindByAlias", {Variant(alias)}).AsObject(); }, ObjectRef()));
        if (found.IsNone()) return CsvMiss::NotFound;
        const int32_t count = OrDefault([&] { return found.Count(); }, 0);
        if (count == 0) return CsvMiss::NotFound;
        if (count > 1) return CsvMiss::Ambiguous;
        const Subscriber s(OrDefault([&] { return found.First(); }, ObjectRef()));
        if (s.IsNone()) return CsvMiss::NotLoaded;
        if (!IsLocal(s)) return CsvMiss::OtherServer;
        const CallHandler h = CallHandlerOf(s);
        if (h.IsNone()) return CsvMiss::NoCallHandler;
        const std::optional<int16_t> kind = KindOf(s);
        if (!Qualifies(kind)) return CsvMiss::WrongKind;
        switch (AddRow(s, h, kind)) {
            case RowOffer::Added: return std::nullopt;
            case RowOffer::AlreadyInGrid: return CsvMiss::AlreadyInGrid;
            case RowOffer::Refused: return CsvMiss::WrongKind;
        }
        return std::nullopt;
    }

    void FileProblem(AddRefusal why) {
        outcome_.refusal = why;
        outcome_.resetToAllSubscribers = true;
    }

    const AddCommandServices& s_;
    const SelectionInput* input_ = nullptr;
    DirectoryRoot root_;
    AddOutcome outcome_;
    const int rowsBefore_;
    int64_t walked_ = 0;  // candidates taken up so far
    int64_t total_ = 0;   // candidates the walk will offer; 0 when unknown
    size_t offered_ = 0;  // calls of AddSubscriberRow
};

// A failure code as it is looked up (0x80010108); other numbers in decimal.
Text ErrorNumberText(int32_t number) {
    if (number >= 0) return ToDecimal(number);
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    Text hex = u"0x";
    for (int shift = 28; shift >= 0; shift -= 4) hex += kDigits[(static_cast<uint32_t>(number) >> shift) & 0xF];
    return hex;
}

}  // namespace

Text WalkFailureMessage(const WalkFailure& f, StringTable& strings) {
    // The system's descriptions end with a full stop and a line break; the
    // message puts the description in brackets inside its own sentence.
    TextView description = f.description;
    while (!description.empty() && (description.back() == u'.' || description.back() == u' ' ||
                                    description.back() == u'\r' || description.back() == u'\n'))
        description.remove_suffix(1);
    return FillIn(strings.Load(IDS_WALK_BROKE), {f.source, ToDecimal(static_cast<int64_t>(f.offered)),
                                                 ErrorNumberText(f.number), Text(description)});
}

Text AddRefusalText(AddRefusal refusal, StringTable& strings) {
    switch (refusal) {
        case AddRefusal::RangeNotNumeric: return strings.Load(IDS_RANGE_NOT_NUMERIC);
        case AddRefusal::RangeOrder: return strings.Load(IDS_RANGE_ORDER);
        case AddRefusal::NoClassOfService: return strings.Load(IDS_NO_COS);
        case AddRefusal::NoDistributionList: return strings.Load(IDS_NO_DISTRIBUTION_LIST);
        case AddRefusal::CsvNotOpened: return strings.Load(IDS_CSV_OPEN_FAILED);
        case AddRefusal::CsvNotValid: break;
    }
    return strings.Load(IDS_CSV_INVALID);
}

AddOutcome RunAddCommand(const SelectionInput& input, const AddCommandServices& s) {
    AddCommand command(s);
    command.Run(input);
    return command.TakeOutcome();
}

}  // namespace fw
