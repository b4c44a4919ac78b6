/*
 * Draws a made-up directory from one seeded number sequence and writes it out as JSON text.
 * Subscribers are built first, although they are written last, because lists and handlers name
 * them by the refs collected on the way. Subscribers and handlers also share one set of used
 * extensions, so no number is given out twice. Each draw moves the same random state, so adding,
 * dropping or reordering a draw changes everything generated after it for a given seed.
 */
#include "Generator.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

namespace standin {
namespace {

using ojson = nlohmann::ordered_json;

// splitmix64: the standard library's distributions differ between
// implementations, so the generator draws its own numbers.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    // The state moves by a fixed odd step and wraps around at 64 bits; the shifts and
    // multiplications scramble only the copy that is returned.
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // n must not be 0, since the remainder would divide by zero; callers check for empty lists
    // first.
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }
    // Both ends are included: Between(1000, 9999) adds Below(9000) to 1000. lo must not be above
    // hi.
    uint32_t Between(uint32_t lo, uint32_t hi) { return lo + Below(hi - lo + 1); }
    bool Percent(uint32_t p) { return Below(100) < p; }

private:
    uint64_t state_;
};

constexpr std::string_view kFirst[] = {
    "Anna", "Ben",   "Carla", "David", "Emma",      "Felix",      "Greta",
    "Hugo", "Ines",  "Jonas", "Klara", "Lukas",     "Mara",       "Nico",
    "Olga", "Paul",  "Rosa",  "Simon", "Tanja",     "Uwe",        "Vera",
    "Wim",  "Xenia", "Yann",  "Zoe",   "Ren\u00e9", "Chlo\u00e9", "Ana"};
constexpr std::string_view kLast[] = {
    "Adler", "Berger", "Conrad", "Dietz",  "Ebert",  "Fuchs",       "Graf",
    "Hahn",  "Iden",   "Jung",   "Keller", "Lang",   "Maier",       "Neumann",
    "Otto",  "Peters", "Quast",  "Roth",   "Schulz", "Thiel",       "Ulrich",
    "Vogel", "Weber",  "Xaver",  "Young",  "Zimmer", "M\u00fcller", "O'Neil"};
constexpr std::string_view kCosNames[] = {
    "Default Subscriber", "Executive",  "Sales",       "Support",     "Guest",      "Operator",
    "Engineering",        "Front Desk", "Night Shift", "Contractors", "Management", "Lobby"};

const uint32_t kLocalServerId = 1001;
const uint32_t kOtherServerId = 1002;

// Changes ASCII capitals only, whatever the locale; the bytes of an accented letter pass through
// as they are.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Drops capitals too, so the text has to go through Lower first. The bytes of accented letters and
// the apostrophe fall out: "o'neil" becomes "oneil".
std::string AsciiOnly(std::string_view s) {
    std::string out;
    for (char c : s)
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out.push_back(c);
    return out;
}

// A number wider than the width is kept whole: Padded(7, 2) is "07", Padded(123, 2) is "123".
std::string Padded(uint32_t n, int width) {
    std::string s = std::to_string(n);
    return std::string(s.size() < static_cast<size_t>(width) ? width - s.size() : 0, '0') + s;
}

class Builder {
public:
    explicit Builder(const GeneratorOptions& o) : o_(o), rnd_(o.seed) {}

    std::string Build() {
        const uint32_t n = o_.subscribers;
        // Without an explicit count, 10000 subscribers get 8 classes, 7 lists and 100 handlers.
        // The result is at least 1 either way, which the draw of a subscriber's class relies on.
        const uint32_t classes = o_.classes ? o_.classes : std::min<uint32_t>(40, 3 + n / 2000);
        const uint32_t lists = o_.lists ? o_.lists : std::min<uint32_t>(40, 3 + n / 2500);
        const uint32_t handlers = std::max<uint32_t>(5, n / 100);

        std::vector<std::string> subRefs;
        std::vector<ojson> subs = Subscribers(n, classes, &subRefs);

        std::string out = "{\n";
        out += "\"registry\": " + Registry().dump() + ",\n";
        out +=
            "\"server\": " + ojson{{"state", 32}, {"homeServerId", kLocalServerId}}.dump() + ",\n";
        Section(&out, "classesOfService", Classes(classes), false);
        Section(&out, "distributionLists", Lists(lists, subRefs), false);
        Section(&out, "callHandlers", Handlers(handlers, subRefs), false);
        Section(&out, "subscribers", subs, true);
        out += "}\n";
        return out;
    }

private:
    // One element per line keeps big fixtures readable and diffable.
    static void Section(std::string* out, std::string_view name, const std::vector<ojson>& items,
                        bool last) {
        *out += "\"" + std::string(name) + "\": [";
        // The ordered JSON type keeps keys in the order they were set, so the order of assignments
        // below is part of the output text.
        for (size_t i = 0; i < items.size(); ++i) *out += (i ? ",\n" : "\n") + items[i].dump();
        *out += items.empty() ? "]" : "\n]";
        *out += last ? "\n" : ",\n";
    }

    static ojson Registry() {
        return ojson{{"version", "0x00040000"},
                     {"connector", "QlZellExchange.QlZellExchange.1"},
                     {"integration1", "PBX Integration"},
                     {"integration2", "SIP Integration"}};
    }

    // Counts from 0 inside and from 1 in the text: CosRef(0) is "cos01". Classes and Subscribers
    // both take their names from here, so a subscriber's class is one that the fixture lists.
    static std::string CosRef(uint32_t i) { return "cos" + Padded(i + 1, 2); }

    static std::vector<ojson> Classes(uint32_t count) {
        std::vector<ojson> out;
        for (uint32_t i = 0; i < count; ++i) {
            // With 12 names, class 0 is "Lobby" and class 11 "Default Subscriber"; class 12 starts
            // over as "Lobby 2", so display names stay distinct.
            const size_t names = std::size(kCosNames);
            // Display names run backwards against the aliases, so sorting
            // one list says nothing about the other.
            std::string display(kCosNames[(names - 1 - i % names)]);
            if (i >= names) display += " " + std::to_string(i / names + 1);
            out.push_back(ojson{{"alias", CosRef(i)}, {"displayName", display}});
        }
        return out;
    }

    std::vector<ojson> Lists(uint32_t count, const std::vector<std::string>& subRefs) {
        std::vector<ojson> out;
        for (uint32_t i = 0; i < count; ++i) {
            ojson members = ojson::array();
            if (!subRefs.empty()) {
                const uint32_t size =
                    rnd_.Between(1, std::min<uint32_t>(200, static_cast<uint32_t>(subRefs.size())));
                // Members are a run of neighbours that wraps at the end: of 100 subscribers, start
                // 98 and size 4 give 98, 99, 0 and 1. The size never exceeds the subscriber count,
                // so nobody is in the run twice.
                const auto start = rnd_.Below(static_cast<uint32_t>(subRefs.size()));
                for (uint32_t k = 0; k < size; ++k) {
                    members.push_back(subRefs[(start + k) % subRefs.size()]);
                    // The nested list goes in after the middle member and has a lower number than
                    // this one, so lists cannot contain each other in a circle. The first list has
                    // none to name, and i > 0 also keeps Below from getting 0.
                    if (k == size / 2 && i > 0 && rnd_.Percent(40))
                        members.push_back(ojson{{"list", "dl" + Padded(rnd_.Below(i) + 1, 2)}});
                }
            }
            out.push_back(
                ojson{{"alias", "dl" + Padded(i + 1, 2)},
                      {"displayName", "Team " + std::string(kLast[(i * 5) % std::size(kLast)])},
                      {"members", std::move(members)}});
        }
        return out;
    }

    std::string Extension() {
        // After 20 numbers already taken it falls back to six digits, which the random draws never
        // reach. The set grows with each extension, so the fallback numbers differ from one
        // another too.
        for (int tries = 0; tries < 20; ++tries) {
            const std::string ext = std::to_string(rnd_.Percent(60) ? rnd_.Between(1000, 9999)
                                                                    : rnd_.Between(10000, 99999));
            if (extensions_.insert(ext).second) return ext;
        }
        std::string ext = std::to_string(100000 + extensions_.size());
        extensions_.insert(ext);
        return ext;
    }

    // A subscriber's call handler: an extension, empty or absent, with the
    // range flag mostly true, sometimes false or absent.
    ojson HandlerFields(const std::string& ext) {
        ojson h;
        // Of 100 values, 0 and 1 give an empty extension, 2 gives null and the rest the real one.
        const uint32_t e = rnd_.Below(100);
        h["extension"] = e < 2 ? ojson("") : e < 3 ? ojson(nullptr) : ojson(ext);
        const uint32_t f = rnd_.Below(100);
        // 0 to 2 write false, 3 and 4 write null, and from 5 on the key is left out.
        if (f < 3) h["inRange"] = false;
        if (f >= 3 && f < 5) h["inRange"] = nullptr;
        return h;
    }

    std::vector<ojson> Subscribers(uint32_t count, uint32_t classes,
                                   std::vector<std::string>* refs) {
        std::vector<ojson> out;
        out.reserve(count);
        refs->reserve(count);
        std::unordered_set<std::string> usedRefs;
        for (uint32_t i = 0; i < count; ++i) {
            const std::string_view first = kFirst[rnd_.Below(std::size(kFirst))];
            const std::string_view last = kLast[rnd_.Below(std::size(kLast))];
            // Anna Müller as the first subscriber becomes "amller1". The names hold no digits, so
            // the running number alone keeps these aliases apart.
            std::string alias =
                AsciiOnly(Lower(first.substr(0, 1)) + Lower(last)) + std::to_string(i + 1);
            // Now and then an alias that an earlier subscriber has too, in
            // the same or another letter case.
            if (i > 0 && i % 997 == 500) {
                // Happens first at i = 500, so smaller fixtures have no such twin. The ref picked
                // may itself be a twin's, such as "amller1#2", and is cut back to its alias.
                alias = (*refs)[rnd_.Below(i)];
                if (alias.find('#') != std::string::npos) alias = alias.substr(0, alias.find('#'));
                if (rnd_.Percent(50))
                    std::transform(alias.begin(), alias.end(), alias.begin(), [](char c) {
                        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
                    });
            }
            // The first holder of an alias uses it as its ref; later ones get "#2", "#3" and so
            // on, written out as "ref". The comparison minds letter case, so "AMLLER1" beside
            // "amller1" needs no suffix.
            std::string ref = alias;
            for (int k = 2; !usedRefs.insert(ref).second; ++k)
                ref = alias + "#" + std::to_string(k);

            ojson s;
            if (ref != alias) s["ref"] = ref;
            s["alias"] = alias;
            s["displayName"] = std::string(last) + ", " + std::string(first);
            if (rnd_.Percent(99)) s["firstName"] = first;
            s["lastName"] = last;
            const bool local = rnd_.Percent(92);
            s["homeServer"] = local ? "MERVANE-01" : "MERVANE-02";
            if (!local) s["homeServerId"] = kOtherServerId;
            const uint32_t kind = rnd_.Below(100);
            // 85 in 100 have no "kind" key; 8 get 3, 4 get 2 and 3 get 6.
            if (kind >= 85) s["kind"] = kind < 93 ? 3 : kind < 97 ? 2 : 6;
            s["switch"] = rnd_.Percent(75) ? 0 : 1;
            if (rnd_.Percent(3)) s["listed"] = false;

            const uint32_t c = rnd_.Below(100);
            if (c < 3) {
                s["cos"] = nullptr;
            } else {
                s["cos"] = CosRef(rnd_.Below(classes));
                if (c < 5) s["tags"] = ojson{{"0x61482011", nullptr}};
            }

            // Drawn even if the handler below turns out null or without an extension, because the
            // lamp string may still use it.
            const std::string ext = Extension();
            if (rnd_.Percent(2)) {
                s["callHandler"] = nullptr;
            } else {
                ojson h = HandlerFields(ext);
                // A size of 1 means that no range flag was set. Only then, and with a text as the
                // extension, does the short form say everything; a null extension or a flag needs
                // the full object.
                if (h.size() == 1 && h["extension"].is_string())
                    s["extension"] = h["extension"];
                else
                    s["callHandler"] = std::move(h);
            }

            const uint32_t m = rnd_.Below(100);
            if (m < 80) {
                s["mwi"] = "x";
            } else if (m < 90) {
                s["mwi"] = ext;
            } else if (m < 92) {
                s["mwi"] = rnd_.Percent(50) ? "" : "X";
            } else if (m < 97) {
                s["mwi"] = true;  // a device without a lamp string
            } else {
                s["mwi"] = false;
            }
            // One ref per round, at the subscriber's own index: the alias twin above picks from
            // the first i entries.
            refs->push_back(ref);
            out.push_back(std::move(s));
        }
        return out;
    }

    // Handlers of the callHandlers section: most own nobody (operator,
    // menus), the rest are a subscriber's second or third handler.
    std::vector<ojson> Handlers(uint32_t count, const std::vector<std::string>& subRefs) {
        std::vector<ojson> out;
        for (uint32_t i = 0; i < count; ++i) {
            ojson h{{"ref", "handler" + Padded(i + 1, 4)}, {"alias", "handler" + Padded(i + 1, 4)}};
            // Takes its number from the same set as the subscribers, then copies the fields over
            // the ref and alias already set.
            const ojson fields = HandlerFields(Extension());
            for (const auto& [k, v] : fields.items()) h[k] = v;
            if (!subRefs.empty() && rnd_.Percent(40))
                h["owner"] = subRefs[rnd_.Below(static_cast<uint32_t>(subRefs.size()))];
            out.push_back(std::move(h));
        }
        return out;
    }

    GeneratorOptions o_;
    Random rnd_;
    std::unordered_set<std::string> extensions_;
};

}  // namespace

std::string GenerateFixture(const GeneratorOptions& options) {
    // A fresh Builder each time, since a second Build on the same one would go on from the used
    // random state and extensions.
    return Builder(options).Build();
}

}  // namespace standin
