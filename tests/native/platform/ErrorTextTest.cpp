/*
 * Pins down which text describes an error number when several sources could. One test hands
 * DescribeError a server text and a map-backed system source and compares what is shown; the other
 * walks kErrorTexts and checks that an AppError built from the number alone gives the table's
 * wording. Both also cover a number that no source knows, which must still get a fallback text.
 */
#include "platform/ErrorText.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/AppError.h"

namespace fw {
namespace {

// The system's message table as a map: what it knows, and nothing else.
class TableSystemText : public ISystemErrorText {
public:
    std::map<int32_t, Text> texts;
    Text For(int32_t number) override {
        // Looking up with find keeps an unknown number out of the map; the empty Text returned for
        // it makes DescribeError go on to its next source.
        auto it = texts.find(number);
        return it == texts.end() ? Text() : it->second;
    }
};

// The value is above the int32_t maximum, so it is written unsigned and cast, giving -2147182183.
constexpr int32_t kUnknown = static_cast<int32_t>(0x80049999U);

// Whatever describes an error number, the shown description is never empty:
// the server's first, then the system's, then the program's own, then
// "no description available".
TEST(DescribeErrorTest, TheFirstSourceThatDescribesTheNumberWins) {
    struct Case {
        const char* name;
        int32_t number;
        Text server;
        Text system;
        Text shown;
    };
    // The wording tells which source answered: for kErrAccessDenied the system column says "Access
    // is denied." and the program's own text is "Access denied". In the row of blanks the server
    // text holds only spaces and a line break, so the system's text must win.
    const Case cases[] = {
        {"the server's text", kErrObjectNotFound, u"No such object in the directory", u"System text",
         u"No such object in the directory"},
        {"no server text: the system's", kErrAccessDenied, u"", u"Access is denied.", u"Access is denied."},
        {"a server text of blanks describes nothing", kErrAccessDenied, u"  \r\n", u"Access is denied.",
         u"Access is denied."},
        {"neither: the program's own for a directory error", kErrObjectNotFound, u"", u"", u"Object not found"},
        {"neither: the program's own for class not registered", kErrClassNotRegistered, u"", u"",
         u"Class not registered"},
        {"neither: the program's own for interface not supported", kErrNoInterface, u"", u"",
         u"Interface not supported"},
        {"neither: the program's own for access denied", kErrAccessDenied, u"", u"", u"Access denied"},
        {"a number nobody knows", kUnknown, u"", u"", u"no description available"},
        {"the program's own positive numbers", kErrBadFileNameOrNumber, u"", u"", u"Bad file name or number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableSystemText system;
        // An empty column leaves the number out of the table, so the system source has no entry
        // for it.
        if (!c.system.empty()) system.texts[c.number] = c.system;
        EXPECT_EQ(DescribeError(c.number, c.server, system), c.shown);
    }
}

TEST(DescribeErrorTest, TheProgramsOwnErrorsAlwaysHaveATextAndNoTextIsEmpty) {
    for (const ErrorText& e : kErrorTexts) {
        SCOPED_TRACE(e.number);
        EXPECT_FALSE(Text(e.description).empty());
        // Two entries with one number but different descriptions would fail here, since the number
        // alone selects the text.
        EXPECT_EQ(AppError(e.number).Description(), e.description);
    }
    EXPECT_EQ(AppError(kUnknown).Description(), u"no description available");
}

}  // namespace
}  // namespace fw
