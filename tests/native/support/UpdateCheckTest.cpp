/*
 * Exercises the check for a newer published version, with fakes in place of the network, code
 * page, message boxes, files and process control. The first tests take the text steps alone:
 * padding a version's parts, then finding the version in a page. The fixture's tests run the whole
 * check, from a canned page body through to the message boxes and the address opened. The last
 * ones cover the page address, the version text and the start of the update script.
 */
#include "support/UpdateCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/FakeCodePage.h"
#include "fakes/FakeFiles.h"
#include "fakes/FakeInternet.h"
#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakeProcessControl.h"
#include "support/UpdateSite.h"

namespace fw {
namespace {

// Compared as a whole, so wording and spacing must match exactly wherever a test expects this box.
const Text kPadError =
    u"(error):5 (Invalid procedure call or argument) in procedure PadVersionString of Module modUpdateCheck";

// A version page as the site lays it out: a cell with the word, then a cell
// in a font list holding Helvetica.
std::string Page(const std::string& version) {
    return "<html><body><table><tr><td class=\"k\">Version</td>"
           "<td><font face=\"Arial, Helvetica\">" +
           version + "</font></td></tr></table></body></html>";
}

// Padded versions sort correctly as plain text: unpadded, 3.0.9 comes after 3.0.19, but
// 0003.0000.0009 comes before 0003.0000.0019.
TEST(PadVersionString, PadsEachPartToFourDigits) {
    struct Case {
        const char16_t* text;
        const char16_t* padded;
    };
    const Case cases[] = {
        {u"3.0.19", u"0003.0000.0019"},
        {u"3.0.20", u"0003.0000.0020"},
        {u"3.1.0", u"0003.0001.0000"},
        {u"3.0.9", u"0003.0000.0009"},
        {u"3.0.19.1", u"0003.0000.0019.0001"},
        {u"12345.6", u"12345.0006"},    // longer parts keep all their digits
        {u"007.1", u"0007.0001"},       // a part is a number
        {u"3..19", u"0003..0019"},      // an empty part stays empty
        {u"3.0.", u"0003.0000."},
        {u"3.0", u""},                  // fewer than 4 characters: no version
        {u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        FakeMessageBoxes boxes;
        EXPECT_EQ(PadVersionString(c.text, boxes), c.padded);
        EXPECT_TRUE(boxes.shown.empty());
    }
}

TEST(PadVersionString, TextWithoutAFullStopIsReportedAndGivesNoVersion) {
    // 3019 has exactly four characters, the shortest length that gets past the silent rule for
    // short text, so it marks the boundary at which the message starts.
    for (const char16_t* text : {u"30019", u"3019", u"abcd"}) {
        SCOPED_TRACE(ToUtf8(text));
        FakeMessageBoxes boxes;
        EXPECT_EQ(PadVersionString(text, boxes), u"");
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, kPadError);
        EXPECT_EQ(boxes.shown[0].caption, kProgramTitle);
        EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
    }
}

TEST(ParsePublishedVersion, ReadsTheVersionAfterTheMarkerAndTheFaceName) {
    // Fills the whole part of the page the parse looks at, so the complete page appended to it in
    // a case below goes unseen.
    const std::string filler(32767, 'x');
    // The version starts at character 32,763: five of its characters lie
    // within the part of the page the parse looks at.
    const std::string nearTheEnd = [] {
        const std::string head = "<td>version</td><font face=\"Helvetica\">";
        return std::string(32762 - head.size(), ' ') + head;
    }();
    struct Case {
        const char* name;
        std::string page;
        const char16_t* version;
        bool padError = false;
    };
    const Case cases[] = {
        {"3.0.19", Page("3.0.19"), u"0003.0000.0019"},
        {"3.0.20", Page("3.0.20"), u"0003.0000.0020"},
        {"3.1.0", Page("3.1.0"), u"0003.0001.0000"},
        {"3.0.9", Page("3.0.9"), u"0003.0000.0009"},
        {"3.0 is too short", Page("3.0"), u""},
        {"3.0.19.1", Page("3.0.19.1"), u"0003.0000.0019.0001"},
        {"any letter case", "<TD>VERSION</td><FONT FACE='HELVETICA'>3.0.20<", u"0003.0000.0020"},
        {"the face name after the marker counts",
         "<font face=\"Helvetica\">9.9.9</font><td>version</td><font face=\"Helvetica\">3.0.20", u"0003.0000.0020"},
        {"short page", "3.0.20", u""},
        {"nine characters", ">version<", u""},
        {"empty page", "", u""},
        // A failed search counts as position 0: the version is then taken
        // from the page's eleventh character.
        {"no marker", "<html><body><td>Release</td><td><font face=\"Helvetica\">3.0.20</font>", u""},
        {"no marker, version at character 11", "0123456789" "3.0.20 xx", u"0003.0000.0020"},
        {"no face name", "<td>version</td><font face=\"Arial\">3.0.20</font>", u""},
        {"no face name, version at character 11", "1234567890" "3.2.1" "<td>version</td>", u"0003.0002.0001"},
        {"version past character 32,767", filler + Page("3.0.20"), u""},
        {"marker past character 32,767", std::string(32760, ' ') + ">version< Helvetica\">3.0.20", u""},
        {"version cut at character 32,767", nearTheEnd + "3.0.19.1", u"0003.0000.0001"},
        {"text without a full stop", Page("30019"), u"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMessageBoxes boxes;
        FakeCodePage codePage;
        EXPECT_EQ(ParsePublishedVersion(codePage.FromAnsi(c.page), boxes), c.version);
        // The full list is compared, so a case without padError also proves that no box appeared,
        // even where the result is empty.
        EXPECT_EQ(boxes.Texts(), c.padError ? std::vector<Text>{kPadError} : std::vector<Text>{});
    }
}

// Holds the fakes for the full check and bundles them for the call. GoogleTest builds a new
// fixture for each test, but a loop inside one test keeps the same fakes, so it has to reset them
// itself.
class CheckForUpdatedVersionTest : public ::testing::Test {
protected:
    // 3.0.19 is the installed version the pages are measured against, unless a test changes its
    // copy of the bundle. The designated initialisers must keep the order in which
    // UpdateCheckServices declares its fields.
    UpdateCheckServices Services() {
        return UpdateCheckServices{.internet = net,
                                   .codePage = codePage,
                                   .boxes = boxes,
                                   .process = process,
                                   .files = files,
                                   .host = u"tools.example.test",
                                   .version = {3, 0, 19}};
    }
    FakeInternet net;
    FakeCodePage codePage;
    FakeMessageBoxes boxes;
    FakeProcessControl process;
    FakeFiles files;
};

TEST_F(CheckForUpdatedVersionTest, TellsEachOutcomeAndOpensThePageOnOk) {
    const Text unable =
        u"Unable to contact application home page to check for version.  You can access the home page and check "
        u"for updated versions of all Halvard Mervane tools by going to tools.example.test";
    const Text update =
        u"An updated version of this tool is available on tools.example.test.  Click OK to open the application "
        u"home page now";
    const Text upToDate = u"You have the most up to date version of this tool installed";
    enum class Reach { Page, NoServer };
    struct Case {
        const char* name;
        std::string page;
        Reach reach;
        // Matters for the box with OK and Cancel. The up-to-date cases also answer OK and still
        // expect no page to open.
        MsgResult answer;
        // In the order shown: a version without a full stop gives the padding error first and then
        // the box saying the page could not be contacted.
        std::vector<FakeMessageBoxes::Box> boxes;
        bool opens;
    };
    const FakeMessageBoxes::Box unableBox{unable, kProgramTitle, MsgButtons::Ok};
    const FakeMessageBoxes::Box updateBox{update, u"Updated version is available", MsgButtons::OkCancel};
    const FakeMessageBoxes::Box upToDateBox{upToDate, kProgramTitle, MsgButtons::Ok};
    // A page whose version comes out empty is treated like an unreachable one. A fourth part makes
    // a version newer: 0003.0000.0019.0001 extends 0003.0000.0019 and so sorts after it.
    const Case cases[] = {
        {"same version", Page("3.0.19"), Reach::Page, MsgResult::Ok, {upToDateBox}, false},
        {"newer revision, OK", Page("3.0.20"), Reach::Page, MsgResult::Ok, {updateBox}, true},
        {"newer revision, Cancel", Page("3.0.20"), Reach::Page, MsgResult::Cancel, {updateBox}, false},
        {"newer minor", Page("3.1.0"), Reach::Page, MsgResult::Ok, {updateBox}, true},
        {"lower revision", Page("3.0.9"), Reach::Page, MsgResult::Ok, {upToDateBox}, false},
        {"three characters", Page("3.0"), Reach::Page, MsgResult::Ok, {unableBox}, false},
        {"a fourth part", Page("3.0.19.1"), Reach::Page, MsgResult::Ok, {updateBox}, true},
        {"short page", "3.0.20", Reach::Page, MsgResult::Ok, {unableBox}, false},
        {"empty page", "", Reach::Page, MsgResult::Ok, {unableBox}, false},
        {"unreachable", Page("3.0.20"), Reach::NoServer, MsgResult::Ok, {unableBox}, false},
        {"no full stop", Page("30020"), Reach::Page, MsgResult::Ok,
         {{kPadError, kProgramTitle, MsgButtons::Ok}, unableBox}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without fresh fakes, boxes and opened addresses from earlier cases would add up and
        // break the counts below. The body and answers are set after the reset, which would wipe
        // them.
        net = FakeInternet();
        net.body = c.page;
        // The unreachable case keeps a body with the newer 3.0.20, so the expected box shows that
        // a failed open wins over the page content.
        net.openUrlFails = c.reach == Reach::NoServer;
        boxes = FakeMessageBoxes();
        boxes.answers = {c.answer};
        process = FakeProcessControl();

        CheckForUpdatedVersion(Services());

        // Holds in the unreachable case too: the address is asked for before the failure is known.
        EXPECT_EQ(net.address, u"http://tools.example.test/APP_ferrowind_30.htm");
        ASSERT_EQ(boxes.shown.size(), c.boxes.size());
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(boxes.shown[i].text, c.boxes[i].text);
            EXPECT_EQ(boxes.shown[i].caption, c.boxes[i].caption);
            EXPECT_EQ(boxes.shown[i].buttons, c.boxes[i].buttons);
        }
        if (c.opens) {
            ASSERT_EQ(process.addresses.size(), 1u);
            EXPECT_EQ(process.addresses[0].address, u"http://tools.example.test/APP_ferrowind_30.htm");
            EXPECT_EQ(process.addresses[0].folder, files.programFolder);
        } else {
            EXPECT_TRUE(process.addresses.empty());
        }
    }
}

TEST_F(CheckForUpdatedVersionTest, AHigherLocalVersionIsUpToDate) {
    net.body = Page("3.0.20");
    UpdateCheckServices s = Services();
    // The page's revision 20 is higher than the local 0, but the local minor part 1 outranks the
    // page's 0, so no update is offered.
    s.version = {3, 1, 0};
    CheckForUpdatedVersion(s);
    EXPECT_EQ(boxes.Texts(), std::vector<Text>{kUpToDateText});
}

TEST(UpdateSite, TheProgramsHostAndVersionMakeThePageAddressAndTheScriptsArguments) {
    EXPECT_EQ(VersionPageAddress(kToolsWebSiteHost), u"http://" + Text(kToolsWebSiteHost) + u"/APP_ferrowind_30.htm");
    // The host may carry a port, which goes into the address unchanged.
    EXPECT_EQ(VersionPageAddress(u"127.0.0.1:8080"), u"http://127.0.0.1:8080/APP_ferrowind_30.htm");
    EXPECT_EQ(VersionText({3, 0, 19}), u"3.0.19");
    EXPECT_EQ(VersionText({10, 22, 1234}), u"10.22.1234");
    const ToolVersion built = ProgramVersion();
    EXPECT_EQ(VersionText(built), ToDecimal(FERROWIND_VERSION_MAJOR) + u"." + ToDecimal(FERROWIND_VERSION_MINOR) +
                                      u"." + ToDecimal(FERROWIND_VERSION_REVISION));
}

TEST(LaunchUpdateScript, StartsTheProgramFoldersScriptByItsQuotedPath) {
    // The folders with blanks and an ampersand need the quotes, as a command line could otherwise
    // split at them.
    for (const char16_t* folder : {u"C:\\Program Files\\Ferrowind", u"C:\\Tools", u"D:\\a & b\\x y"}) {
        SCOPED_TRACE(ToUtf8(folder));
        FakeFiles files;
        files.programFolder = folder;
        FakeProcessControl process;
        LaunchUpdateScript(files, process, {3, 0, 19}, u"tools.example.test");
        ASSERT_EQ(process.scripts.size(), 1u);
        // The script path itself is unquoted; the quotes belong to the command line, around the
        // path and not around the two arguments.
        EXPECT_EQ(process.scripts[0].script, Text(folder) + u"\\test.bat");
        EXPECT_EQ(process.scripts[0].commandLine, u"\"" + Text(folder) +
                                                      u"\\test.bat\" 3.0.19 "
                                                      u"http://tools.example.test/APP_ferrowind_30.htm");
    }
}

TEST(LaunchUpdateScript, AScriptThatCannotStartIsIgnoredSilently) {
    FakeFiles files;
    FakeProcessControl process;
    for (const AppError& e : {AppError(2, u"The system cannot find the file specified."),
                              AppError(5, u"Access is denied.")}) {
        process.scriptError = e;
        EXPECT_NO_THROW(LaunchUpdateScript(files, process, {3, 0, 19}, u"tools.example.test"));
        EXPECT_TRUE(process.scripts.empty());
        EXPECT_EQ(process.ends, 0);
    }
}

}  // namespace
}  // namespace fw
