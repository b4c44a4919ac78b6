/*
 * Looks both ways through one table, so a code found by identifier leads back to that identifier;
 * "ERROR" leads to 1033.
 */
#include "localize/LanguageCodes.h"

namespace fw {
namespace {

constexpr int32_t kEnglishUS = 1033;

// Row order is a preference: LibraryCodeFor takes the first row of the same primary language that
// has a library. For 3079 (primary 7) without DEA but with DEU and DES, that is DEU.
constexpr LanguageCode kCodes[] = {
    {u"ENU", 1033},  {u"ENG", 2057},  {u"ENA", 3081},  {u"ENC", 4105},  {u"ENZ", 5129},
    {u"ENI", 6153},  {u"DEU", 1031},  {u"DES", 2055},  {u"DEA", 3079},  {u"DEL", 4103},
    {u"DEC", 5127},  {u"ESP", 1034},  {u"ESM", 2058},  {u"ESN", 3082},  {u"ESG", 4106},
    {u"ESC", 5130},  {u"ESA", 6154},  {u"ESD", 7178},  {u"ESV", 8202},  {u"ESO", 9226},
    {u"ESR", 10250}, {u"ESS", 11274}, {u"ESH", 18442}, {u"ESI", 19466}, {u"ESU", 20490},
    {u"FRA", 1036},  {u"FRB", 2060},  {u"FRC", 3084},  {u"FRS", 4108},  {u"FRL", 5132},
    {u"ITA", 1040},  {u"ITS", 2064},  {u"JPN", 1041},  {u"NLD", 1043},  {u"NLB", 2067},
    {u"NOR", 1044},  {u"NON", 2068},  {u"PTB", 1046},  {u"PTG", 2070},
};

}  // namespace

std::span<const LanguageCode> LanguageCodeTable() { return kCodes; }

Text LanguageCodeFromID(int16_t id) {
    if (id == 0) return u"ENU";  // the neutral identifier reads as US English
    for (const LanguageCode& c : kCodes)
        if (c.id == id) return Text(c.code);
    // No library carries this code, so LibraryCodeFor goes on to the primary language.
    return u"ERROR";
}

int32_t LanguageIDFromCode(TextView code) {
    for (const LanguageCode& c : kCodes)
        if (c.code == code) return c.id;
    return kEnglishUS;
}

}  // namespace fw
