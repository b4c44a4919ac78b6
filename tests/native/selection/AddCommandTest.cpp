// The add command's six sources against the stand-in directory: which
// subscribers each one adds, in what order, and its messages.
#include "selection/AddCommand.h"

#include "SelectionTestSupport.h"
#include "localize/FerrowindResCONST.h"

namespace fw::testing {
namespace {

using nlohmann::json;
using Rows = std::vector<std::string>;

// Subscribers a1..a7 are ordinary (kind 1); a3 lives on another home
// server and a5's home server cannot be read (so it is not this one);
// "hidden" is left out of restricted listings; pat/PAT share an alias. The handlers section exercises the range flag and extension texts.
json Fixture() {
    return json::parse(R"({
      "server": {"homeServerId": 1001},
      "classesOfService": [
        {"alias": "gold", "displayName": "Alpha Gold"},
        {"alias": "basic", "displayName": "Zulu Basic"},
        {"alias": "third", "displayName": "Mike Third"}
      ],
      "distributionLists": [
        {"alias": "sales", "displayName": "Sales Team", "members": ["a1", {"list": "all"}, "kind2", "a2"]},
        {"alias": "all", "displayName": "Everyone", "members": ["a3"]}
      ],
      "callHandlers": [
        {"ref": "operator", "extension": "100"},
        {"ref": "blank", "extension": "", "owner": "a4"},
        {"ref": "absentflag", "extension": "150", "owner": "a5", "inRange": null},
        {"ref": "emptyflag", "extension": "160", "owner": "a6", "tags": {"0x702C000B": {"empty": true}}},
        {"ref": "off", "extension": "170", "owner": "a6", "inRange": false},
        {"ref": "spaced", "extension": " 1 8 0x", "owner": "a7"}
      ],
      "subscribers": [
        {"alias": "a1", "extension": "100", "cos": "gold", "switch": 0},
        {"alias": "a2", "extension": "150", "cos": "basic", "switch": 1},
        {"alias": "a3", "extension": "199", "cos": "gold", "switch": 0, "homeServerId": 1002},
        {"alias": "a4", "extension": "200", "cos": "basic", "switch": 1},
        {"alias": "a5", "extension": "5", "cos": "basic", "switch": 1, "tags": {"0x71D30003": null}},
        {"alias": "a6", "extension": "4101", "cos": "basic", "switch": 1},
        {"alias": "a7", "extension": "4102", "cos": "third", "switch": 1},
        {"alias": "kind2", "kind": 2, "extension": "105", "cos": "gold", "switch": 0},
        {"alias": "kind3", "kind": 3, "extension": "106", "cos": "gold", "switch": 1},
        {"alias": "hidden", "listed": false, "extension": "107", "cos": "gold", "switch": 0},
        {"alias": "nohandler", "callHandler": null, "cos": "gold", "switch": 0},
        {"alias": "noswitch", "extension": "4103", "tags": {"0x61482011": null}},
        {"ref": "pat-1", "alias": "pat", "extension": "300", "switch": 1},
        {"ref": "pat-2", "alias": "PAT", "extension": "301", "switch": 1}
      ]
    })");
}

class AddCommandTest : public SelectionTest {
protected:
    void SetUp() override {
        Load(Fixture());
        lists.classesOfService.Add(u"gold", u"Alpha Gold");
        lists.classesOfService.Add(u"basic", u"Zulu Basic");
        lists.classesOfService.Add(u"third", u"Mike Third");
        lists.distributionLists.Add(u"sales", u"Sales Team");
        lists.distributionLists.Add(u"all", u"Everyone");
        lists.switches = {u"PBX One", u"PBX Two"};
    }

    // Runs one command on an empty grid and gives the rows it added.
    Rows AddFresh(SelectionInput in) {
        grid.ClearGrid();
        boxes.shown.clear();
        view.notices.clear();
        Add(std::move(in));
        return Aliases();
    }

    static SelectionInput Range(const char16_t* low, const char16_t* high) {
        return {.source = SelectionSource::ExtensionRange, .rangeLow = low, .rangeHigh = high};
    }

    SelectionInput Csv(const std::string& contents) {
        files.files[u"c:\\lists\\aliases.csv"] = contents;
        return {.source = SelectionSource::CsvFile, .csvPath = u"c:\\lists\\aliases.csv"};
    }
};

TEST_F(AddCommandTest, AllSubscribersTakesTheListedOnesOfKind1Or3WithACallHandler) {
    EXPECT_EQ(AddFresh({.source = SelectionSource::All}),
              (Rows{"a1", "a2", "a3", "a4", "a5", "a6", "a7", "kind3", "noswitch", "pat", "PAT"}));
    EXPECT_TRUE(boxes.shown.empty());
    // The command's frame: nothing told while it works, then the totals and
    // one repaint at the end.
    ASSERT_EQ(view.notices.size(), 1u);
    EXPECT_TRUE(view.notices[0].rows);
    EXPECT_EQ(grid.Shown().Count(), 11);
    EXPECT_EQ(view.usersInGrid, u"11");
    EXPECT_TRUE(view.logOutEnabled);
}

TEST_F(AddCommandTest, PressingTwiceOrMixingSourcesNeverListsASubscriberTwice) {
    Add({.source = SelectionSource::All});
    Add({.source = SelectionSource::All});
    EXPECT_EQ(view.usersInGrid, u"11");
    Add({.source = SelectionSource::Switch, .switchEntry = 0});  // adds "hidden" only
    EXPECT_EQ(Aliases().back(), "hidden");
    EXPECT_EQ(view.usersInGrid, u"12");
}

TEST_F(AddCommandTest, ExtensionRange) {
    struct Case {
        const char16_t *low, *high;
        Rows rows;
        int message;  // string id of the early end, or -1
    };
    const Case cases[] = {
        // Handlers first (a flag that cannot be read, an empty or a false
        // flag: not in ranges; " 1 8 0x" reads 180), then the subscribers'
        // own handlers.
        {u"100", u"199", {"a7", "a1", "a2", "a3", "kind3", "hidden"}, -1},
        {u" 100 ", u"+199", {"a7", "a1", "a2", "a3", "kind3", "hidden"}, -1},
        {u"1e2", u"1.5e2", {"a1", "a2", "kind3", "hidden"}, -1},
        {u"5", u"5", {"a5"}, -1},
        {u"0", u"0", {"a4"}, -1},  // an empty extension text is 0
        {u"200", u"100", {}, IDS_RANGE_ORDER},
        {u"-1", u"10", {}, IDS_RANGE_ORDER},
        {u"abc", u"10", {}, IDS_RANGE_NOT_NUMERIC},
        {u"", u"10", {}, IDS_RANGE_NOT_NUMERIC},
        {u"10", u"1O", {}, IDS_RANGE_NOT_NUMERIC},
        {u"1.2.3", u"10", {}, IDS_RANGE_NOT_NUMERIC},
    };
    for (const Case& c : cases) {
        grid.ClearGrid();
        boxes.shown.clear();
        view.usersInGrid = u"unchanged";
        Add(Range(c.low, c.high));
        EXPECT_EQ(Aliases(), c.rows) << ToUtf8(c.low) << ".." << ToUtf8(c.high);
        if (c.message < 0) {
            EXPECT_TRUE(boxes.shown.empty());
            EXPECT_EQ(view.usersInGrid, ToDecimal(static_cast<int64_t>(c.rows.size())));
        } else {
            EXPECT_EQ(boxes.Texts(), std::vector<Text>{English(c.message)});
            EXPECT_EQ(view.usersInGrid, u"unchanged");  // an early end leaves the totals alone
        }
    }
}

TEST_F(AddCommandTest, ClassOfServiceByTheChosenDisplayName) {
    // Visible order: Alpha Gold, Mike Third, Zulu Basic.
    EXPECT_EQ(AddFresh({.source = SelectionSource::ClassOfService, .classOfService = 1}), (Rows{"a7"}));
    EXPECT_EQ(AddFresh({.source = SelectionSource::ClassOfService, .classOfService = 0}), (Rows{"a1", "a3", "kind3"}));
    EXPECT_EQ(AddFresh({.source = SelectionSource::ClassOfService, .classOfService = -1}), Rows{});
    EXPECT_EQ(boxes.Texts(), std::vector<Text>{English(IDS_NO_COS)});
}

TEST_F(AddCommandTest, DistributionListTakesItsOwnSubscriberMembers) {
    // Visible order: Everyone, Sales Team. The nested list is not expanded.
    EXPECT_EQ(AddFresh({.source = SelectionSource::DistributionList, .distributionList = 1}), (Rows{"a1", "a2"}));
    EXPECT_EQ(AddFresh({.source = SelectionSource::DistributionList, .distributionList = 0}), (Rows{"a3"}));
    EXPECT_EQ(AddFresh({.source = SelectionSource::DistributionList, .distributionList = -1}), Rows{});
    EXPECT_EQ(boxes.Texts(), std::vector<Text>{English(IDS_NO_DISTRIBUTION_LIST)});
}

TEST_F(AddCommandTest, SwitchTakesLocalSubscribersOfThatPosition) {
    // Unlisted ones too; another home server's never, nor one whose home
    // server cannot be read (a5); a switch number that cannot be read
    // (noswitch) matches no switch, 0 included.
    EXPECT_EQ(AddFresh({.source = SelectionSource::Switch, .switchEntry = 0}), (Rows{"a1", "hidden"}));
    EXPECT_EQ(AddFresh({.source = SelectionSource::Switch, .switchEntry = 1}),
              (Rows{"a2", "a4", "a6", "a7", "kind3", "pat", "PAT"}));
    EXPECT_EQ(AddFresh({.source = SelectionSource::Switch, .switchEntry = -1}), Rows{});
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(view.usersInGrid, u"0");

    // A read of the switch number or the home server that fails.
    json f = Fixture();
    f["faults"] = json::parse(R"([{"on": "Subscriber.Get", "ref": "a1", "tag": "0x61840003"},
                                  {"on": "Subscriber.Get", "ref": "a2", "tag": "0x71D30003"}])");
    Load(f);
    EXPECT_EQ(AddFresh({.source = SelectionSource::Switch, .switchEntry = 0}), (Rows{"hidden"}));
    EXPECT_EQ(AddFresh({.source = SelectionSource::Switch, .switchEntry = 1}),
              (Rows{"a4", "a6", "a7", "kind3", "pat", "PAT"}));
}

TEST_F(AddCommandTest, FailingDirectoryCallsSkipTheirCandidateOnly) {
    json f = Fixture();
    f["faults"] = json::parse(R"([
      {"on": "Subscriber.CallHandler", "ref": "a2"},
      {"on": "Subscriber.Get", "ref": "a4", "tag": "0x61810002"},
      {"on": "SubscriberEnumerator.Restrict"}
    ])");
    Load(f);
    // Restrict failing: the walk goes on unrestricted, so "hidden" comes in.
    EXPECT_EQ(AddFresh({.source = SelectionSource::All}),
              (Rows{"a1", "a3", "a5", "a6", "a7", "kind3", "hidden", "noswitch", "pat", "PAT"}));

    f["faults"] = json::parse(R"([{"on": "DirectoryRoot.Subscribers"}])");
    Load(f);
    EXPECT_EQ(AddFresh({.source = SelectionSource::All}), Rows{});
    EXPECT_TRUE(boxes.shown.empty());

    f["faults"] = json::parse(R"([{"on": "ClassOfServiceSearch.Count"}])");
    Load(f);
    EXPECT_EQ(AddFresh({.source = SelectionSource::ClassOfService, .classOfService = 0}), Rows{});
    EXPECT_EQ(boxes.Texts(), std::vector<Text>{English(IDS_NO_COS)});
}

// A walk that breaks off after its start keeps the rows offered before the
// failure and tells the front end, which says so; a walk that cannot start
// yields nothing, silently, as before.
TEST_F(AddCommandTest, AWalkThatBreaksOffPartWayKeepsItsRowsAndIsReported) {
    struct Case {
        const char* what;
        const char* faults;
        SelectionInput in;
        Rows rows;
        std::optional<size_t> offered;  // none: no walk failure
        const char* source;
    };
    const Case cases[] = {
        {"subscribers' walk, third fetch", R"([{"on": "SubscriberEnumerator._NewEnum", "item": 3}])",
         {.source = SelectionSource::All}, {"a1", "a2"}, 2, "All Subscribers"},
        {"first fetch: started, nothing offered", R"([{"on": "SubscriberEnumerator._NewEnum", "item": 1}])",
         {.source = SelectionSource::Switch, .switchEntry = 1}, {}, 0,
         "All Subscribers Associated with this Switch: PBX Two"},
        {"class of service", R"([{"on": "SubscriberEnumerator._NewEnum", "item": 4}])",
         {.source = SelectionSource::ClassOfService, .classOfService = 0}, {"a1", "a3"}, 2,
         "All Subscribers in this Class of Service: Alpha Gold"},
        {"call handlers", R"([{"on": "CallHandlerEnumerator._NewEnum", "item": 8}])",
         {.source = SelectionSource::ExtensionRange, .rangeLow = u"100", .rangeHigh = u"199"}, {"a7", "a1"}, 2,
         "Subscribers with Extension Numbers From: 100 To: 199"},
        {"member cursor's Next", R"([{"on": "DistributionListMembers.Next", "nth": 2}])",
         {.source = SelectionSource::DistributionList, .distributionList = 1}, {"a1"}, 1,
         "All Subscribers in this Public Distribution List: Sales Team"},
        {"walk cannot start", R"([{"on": "SubscriberEnumerator._NewEnum"}])", {.source = SelectionSource::All}, {},
         std::nullopt, ""},
        {"member cursor cannot start", R"([{"on": "DistributionListMembers.First"}])",
         {.source = SelectionSource::DistributionList, .distributionList = 1}, {}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json f = Fixture();
        f["faults"] = json::parse(c.faults);
        f["faults"][0]["error"] = "0x80010108";
        f["faults"][0]["description"] = "The object invoked has disconnected from its clients.\r\n";
        Load(f);
        EXPECT_EQ(AddFresh(c.in), c.rows);
        EXPECT_TRUE(boxes.shown.empty());  // the front end speaks, not the command
        EXPECT_EQ(view.usersInGrid, ToDecimal(static_cast<int64_t>(c.rows.size())));  // the finish step ran
        ASSERT_EQ(walkFailure.has_value(), c.offered.has_value());
        if (!walkFailure) continue;
        EXPECT_EQ(walkFailure->offered, *c.offered);
        EXPECT_EQ(walkFailure->number, static_cast<int32_t>(0x80010108));
        EXPECT_EQ(ToUtf8(walkFailure->source), c.source);
        EXPECT_EQ(ToUtf8(WalkFailureMessage(*walkFailure, strings)),
                  "The subscribers of '" + std::string(c.source) + "' were read only in part: " +
                      std::to_string(*c.offered) +
                      " had been offered to the grid when the directory failed with error 0x80010108 (The object "
                      "invoked has disconnected from its clients). The selection is incomplete.");
    }

    // The cursor a server without _NewEnum walks: its first Next is the start.
    json f = Fixture();
    f["enumeration"] = {{"newEnum", false}};
    f["faults"] = json::parse(R"([{"on": "SubscriberEnumerator.Next", "nth": 2, "error": 5, "description": "x"}])");
    Load(f);
    EXPECT_EQ(AddFresh({.source = SelectionSource::All}), (Rows{"a1"}));
    ASSERT_TRUE(walkFailure);
    EXPECT_EQ(walkFailure->offered, 1u);
    EXPECT_EQ(ToUtf8(WalkFailureMessage(*walkFailure, strings)).find("error 5 (x)") != std::string::npos, true);
    f["faults"] = json::parse(R"([{"on": "SubscriberEnumerator.Next", "nth": 1}])");
    Load(f);
    EXPECT_EQ(AddFresh({.source = SelectionSource::All}), Rows{});
    EXPECT_FALSE(walkFailure);
}

TEST_F(AddCommandTest, CsvFileLooksUpEachLinesAlias) {
    struct Case {
        const char* what;
        std::string contents;
        Rows rows;
    };
    const Case cases[] = {
        {"alias column second", "Name, Alias, Extension\r\nUser One, a1, 4101\r\nUser Two,  a2  , 4102\r\n",
         {"a1", "a2"}},
        {"header in capitals, CR alone ends lines", "ALIAS\ra2\ra1", {"a2", "a1"}},
        {"header field with spaces", "x,  alias \r\n,a1\r\n", {"a1"}},
        {"short and empty lines add nothing, without a box", "n,alias\r\n\r\nonly\r\nx,a1,more\r\n", {"a1"}},
        {"quotes around a field are removed", "alias\r\n\"a1\"\r\na2\r\n", {"a1", "a2"}},
        {"a comma inside quotes does not split", "q,alias\r\n\"x,a1,\"\r\n\"y,\",a2\r\n", {"a2"}},
        {"line feeds alone end lines", "alias\na1\na2\n", {"a1", "a2"}},
        {"same alias twice, any case", "alias\r\na1\r\nA1\r\n", {"a1"}},
        {"other or unreadable home server, no call handler, kind 2",
         "alias\r\na3\r\na5\r\nnohandler\r\nkind2\r\nkind3\r\n", {"kind3"}},
        {"unknown aliases pass silently", "alias\r\nnobody\r\na1\r\n", {"a1"}},
        {"header only", "id,alias\r\n", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddFresh(Csv(c.contents)), c.rows) << c.what;
        EXPECT_TRUE(boxes.shown.empty()) << c.what;
        EXPECT_EQ(view.resets, 0) << c.what;
        EXPECT_EQ(view.usersInGrid, ToDecimal(static_cast<int64_t>(c.rows.size()))) << c.what;
    }
}

TEST_F(AddCommandTest, CsvFileProblemsResetTheOptionAndThePath) {
    struct Case {
        const char* what;
        std::optional<std::string> contents;  // none: no such file
        int message;
    };
    const Case cases[] = {
        {"no such file", std::nullopt, IDS_CSV_OPEN_FAILED},
        {"empty file", "", IDS_CSV_INVALID},
        {"header shorter than 2 characters", "a\r\na1\r\n", IDS_CSV_INVALID},
        {"no alias field", "name,extension\r\na1,100\r\n", IDS_CSV_INVALID},
        {"aliases is not alias", "aliases\r\na1\r\n", IDS_CSV_INVALID},
        {"alias in quotes with a blank inside", "\"alias \"x\r\na1\r\n", IDS_CSV_INVALID},
        {"binary bytes", std::string("\x00\xff\x01,\x7f\x80\x00\n", 8), IDS_CSV_INVALID},
    };
    for (const Case& c : cases) {
        files.files.clear();
        SelectionInput in = Csv(c.contents.value_or(""));
        if (!c.contents) files.files.clear();
        view.resets = 0;
        view.usersInGrid = u"before";
        EXPECT_EQ(AddFresh(in), Rows{}) << c.what;
        EXPECT_EQ(boxes.Texts(), std::vector<Text>{English(c.message)}) << c.what;
        EXPECT_EQ(view.resets, 1) << c.what;
        EXPECT_EQ(view.input.source, SelectionSource::All) << c.what;
        EXPECT_TRUE(view.input.csvPath.empty()) << c.what;
        EXPECT_EQ(view.usersInGrid, u"0") << c.what;  // the finish step still runs
    }
    // An empty path, and a file that cannot be read (locked, a folder).
    EXPECT_EQ(AddFresh({.source = SelectionSource::CsvFile}), Rows{});
    EXPECT_EQ(boxes.Texts(), std::vector<Text>{English(IDS_CSV_OPEN_FAILED)});
    files.readError = AppError(70, u"Permission denied");
    EXPECT_EQ(AddFresh(Csv("alias\r\na1\r\n")), Rows{});
    EXPECT_EQ(boxes.Texts(), std::vector<Text>{English(IDS_CSV_OPEN_FAILED)});
}

TEST_F(AddCommandTest, CsvFileReportsAmbiguousAndBrokenLookupsOneLineEach) {
    json f = Fixture();
    f["faults"] = json::parse(R"([{"on": "SubscriberSearch.First", "nth": 2}])");
    Load(f);
    // The command tells no one; the window shows a box a line from the
    // outcome, in the file's order, once the walk is over.
    std::vector<size_t> rowsWhenShown;
    boxes.onShow = [&](const FakeMessageBoxes::Box&) { rowsWhenShown.push_back(Aliases().size()); };
    EXPECT_EQ(AddFresh(Csv("alias\r\na1\r\npat\r\na2\r\na6\r\n")), (Rows{"a1", "a6"}));
    EXPECT_EQ(boxes.Texts(), (std::vector<Text>{
                                 u"Warning! More than one user matches the alias 'pat'.  Skipping user...",
                                 u"Error!  User with alias='a2' generated an unknown error while loading.  "
                                 u"Skipping user...",
                             }));
    EXPECT_EQ(rowsWhenShown, (std::vector<size_t>{2, 2}));
    EXPECT_EQ(view.resets, 0);
}

TEST_F(AddCommandTest, CsvFileOfAnySizeOrShapeNeverStopsTheCommand) {
    std::string many = "alias\r\n";
    for (int i = 0; i < 100000; ++i) many += (i == 99999 ? "a1" : "x") + std::string("\r\n");
    EXPECT_EQ(AddFresh(Csv(many)), (Rows{"a1"}));

    std::string longLine = "alias\r\n" + std::string(10 * 1024 * 1024, 'y') + "\r\na2";
    EXPECT_EQ(AddFresh(Csv(longLine)), (Rows{"a2"}));
    EXPECT_TRUE(boxes.shown.empty());
}

// What a CSV add read, for the status line and Details: every data line that
// gave no row, with its line number and why; the boxes stay as they were.
TEST_F(AddCommandTest, CsvFileReportsEachLineThatGaveNoRow) {
    const std::optional<CsvReport> report = Add(Csv(
        "name,alias\r\nOne,a1\r\nTwo,nobody\r\nx,pat\r\n,a3\r\n,nohandler\r\n,kind2\r\n,A1\r\n\r\nonly\r\n,a2\r\n,x\"q\r\n"));
    EXPECT_EQ(Aliases(), (Rows{"a1", "a2"}));
    EXPECT_EQ(boxes.Texts(),
              std::vector<Text>{u"Warning! More than one user matches the alias 'pat'.  Skipping user..."});
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->headerRefused);
    EXPECT_EQ(report->linesRead, 11u);
    EXPECT_EQ(report->rowsAdded, 2u);
    EXPECT_EQ(ToUtf8(CsvStatusLine(*report, strings)),
              "CSV file: 11 lines read, 2 rows added; not found: 2, ambiguous: 1, refused: 3, already in the grid: 1. "
              "Lines with no alias field: 1.");
    const std::string listed =
        "\r\n"
        "\r\nLine 3: 'nobody' not found"
        "\r\nLine 4: 'pat' matches more than one subscriber"
        "\r\nLine 5: 'a3' refused: homed on another server"
        "\r\nLine 6: 'nohandler' refused: no call handler"
        "\r\nLine 7: 'kind2' refused: not a kind of subscriber the grid takes"
        "\r\nLine 8: 'A1' already in the grid"
        "\r\nLine 10: no alias field"
        "\r\nLine 12: 'x\"q' not found (quote characters are read as part of the alias)";
    EXPECT_EQ(ToUtf8(CsvDetails(*report, strings)), ToUtf8(CsvStatusLine(*report, strings)) + listed);
    const std::string cut = ToUtf8(CsvDetails(*report, strings, 2));
    EXPECT_TRUE(cut.ends_with("'pat' matches more than one subscriber\r\n... and 6 more lines.")) << cut;

    // An empty line is passed over whatever the alias column, never looked up as "".
    const std::optional<CsvReport> firstColumn = Add(Csv("alias,name\r\n\r\nnobody\r\n"));
    ASSERT_TRUE(firstColumn);
    ASSERT_EQ(firstColumn->missed.size(), 1u);
    EXPECT_EQ(firstColumn->missed[0].line, 3u);

    const std::optional<CsvReport> again = Add(Csv("alias\r\na1\r\n"));
    ASSERT_TRUE(again);
    ASSERT_EQ(again->missed.size(), 1u);
    EXPECT_EQ(again->missed[0].why, CsvMiss::AlreadyInGrid);
    grid.ClearGrid();
    const std::optional<CsvReport> all = Add(Csv("alias\r\na1\r\n"));
    ASSERT_TRUE(all);
    EXPECT_EQ(ToUtf8(CsvDetails(*all, strings)),
              "CSV file: 1 lines read, 1 rows added; not found: 0, ambiguous: 0, refused: 0, already in the grid: "
              "0.\r\n\r\nEvery alias of the file was added.");
}

// Only a UTF-16 big-endian mark still explains a refused header: UTF-8 and
// UTF-16 LE files are read, and the status line says how.
TEST_F(AddCommandTest, CsvFileStatusNamesTheEncodingAndSeparatorAndABigEndianMark) {
    const std::string refused = "CSV file: the header line has no field that reads 'alias'; nothing was read.";
    const std::string hint =
        " The file starts with a byte-order mark (saved as Unicode or UTF-8), the likely reason: save it as ANSI text.";
    const std::string none = "CSV file: 0 lines read, 0 rows added; not found: 0, ambiguous: 0, refused: 0, already in "
                             "the grid: 0.";
    const std::string one = "CSV file: 1 lines read, 1 rows added; not found: 0, ambiguous: 0, refused: 0, already in "
                            "the grid: 0.";
    struct Case {
        const char* what;
        std::string contents;
        std::string status;
        Rows rows;
    };
    const Case cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBF" "alias\r\na1\r\n", one + " Read as UTF-8, fields separated by ','.", {"a1"}},
        {"UTF-16 LE file, header only", std::string("\xFF\xFE" "a\0l\0i\0a\0s\0\r\0\n\0", 14),
         none + " Read as UTF-16 LE, fields separated by ','.", {}},
        {"UTF-16 BE file", std::string("\xFE\xFF\0a\0l\0i\0a\0s\0\r\0\n", 16), refused + hint, {}},
        {"no alias field, no mark", "name\r\na1\r\n", refused, {}},
        {"semicolons, refused", "name;extension\r\n", refused + " Read as ANSI, fields separated by ';'.", {}},
        {"tabs", "x\talias\r\n\ta1\r\n", one + " Read as ANSI, fields separated by tabs.", {"a1"}},
    };
    for (const Case& c : cases) {
        grid.ClearGrid();
        boxes.shown.clear();
        const std::optional<CsvReport> report = Add(Csv(c.contents));
        ASSERT_TRUE(report) << c.what;
        EXPECT_EQ(ToUtf8(CsvStatusLine(*report, strings)), c.status) << c.what;
        EXPECT_EQ(Aliases(), c.rows) << c.what;
        // The format box comes exactly as before.
        EXPECT_EQ(boxes.Texts(), c.status.starts_with(refused) ? std::vector<Text>{English(IDS_CSV_INVALID)}
                                                                : std::vector<Text>{})
            << c.what;
    }
    EXPECT_FALSE(Add({.source = SelectionSource::CsvFile, .csvPath = u"c:\\missing.csv"}));  // never opened
    EXPECT_FALSE(Add({}));  // not the CSV source
}

// The files Excel and PowerShell write add the rows the plain file adds,
// with the same aliases; a quote left open is a bad line named by its
// number, and the lines after it are never lost silently.
TEST_F(AddCommandTest, EachWritersFileAddsWhatThePlainFileAdds) {
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : std::u16string_view(u"\"Alias\",\"Name\"\r\n\"a1\",\"One, \u0141ukasz\"\r\n\"a2\",\"Two\"\r\n")) {
        utf16.push_back(static_cast<char>(c & 0xFF));
        utf16.push_back(static_cast<char>(c >> 8));
    }
    const std::string added =
        "CSV file: 2 lines read, 2 rows added; not found: 0, ambiguous: 0, refused: 0, already in the grid: 0.";
    struct Case {
        const char* what;
        std::string contents;
        std::string status;
    };
    const Case cases[] = {
        {"plain", "Name,Alias\r\nOne,a1\r\nTwo,a2\r\n", added},
        {"Windows PowerShell 5.1 Export-Csv -Encoding UTF8",
         "\xEF\xBB\xBF#TYPE System.Management.Automation.PSCustomObject\r\n\"Name\",\"Alias\"\r\n\"One, Uno\",\"a1\"\r\n"
         "\"Two \"\"2\"\"\",\"a2\"\r\n",
         added + " Read as UTF-8, fields separated by ','."},
        {"PowerShell 7 Export-Csv", "\"Name\",\"Alias\"\r\n\"One, Uno\",\"a1\"\r\n\"Two\",\"a2\"\r\n", added},
        {"Windows PowerShell Out-File", utf16, added + " Read as UTF-16 LE, fields separated by ','."},
        {"Excel CSV UTF-8", "\xEF\xBB\xBFName,Alias\r\n\"One, Uno\",a1\r\n\"Two\nlines\",a2\r\n",
         added + " Read as UTF-8, fields separated by ','."},
        {"Excel CSV, German locale", "Name;Alias\r\nM\xFCller, Hans;a1\r\nZwei;a2\r\n",
         added + " Read as ANSI, fields separated by ';'."},
        {"lines ending at LF alone", "Name,Alias\nOne,a1\nTwo,a2\n", added},
        {"a quote left open", "Name,Alias\r\nOne,a1\r\nTwo,a2\r\n\"Three,a3\r\nFour,a4\r\n",
         "CSV file: 3 lines read, 2 rows added; not found: 0, ambiguous: 0, refused: 0, already in the grid: 0. "
         "Line 4 opens a quote that is never closed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid.ClearGrid();
        boxes.shown.clear();
        const std::optional<CsvReport> report = Add(Csv(c.contents));
        EXPECT_EQ(Aliases(), (Rows{"a1", "a2"}));
        EXPECT_TRUE(boxes.shown.empty());
        ASSERT_TRUE(report);
        EXPECT_EQ(ToUtf8(CsvStatusLine(*report, strings)), c.status);
    }
    const std::optional<CsvReport> open = Add(Csv("alias\r\na1\r\n\"a2\r\n"));
    ASSERT_TRUE(open);
    EXPECT_TRUE(ToUtf8(CsvDetails(*open, strings))
                    .ends_with("\r\nLine 3: a quote opened on this line is never closed; the line was not read"));
}

}  // namespace
}  // namespace fw::testing

namespace fw::testing {
namespace {

// The walk reports each candidate before it is taken, with the rows added so
// far and the last alias added; every source knows its total where the
// server can count (the CSV source its lines).
TEST_F(AddCommandTest, TheWalkIsReportedCandidateByCandidate) {
    struct Case {
        const char* what;
        SelectionInput in;
        int64_t total;  // candidates the walk offers
        int64_t added;
    };
    const Case cases[] = {
        {"all", {.source = SelectionSource::All}, 13, 11},  // the listed ones
        {"switch", {.source = SelectionSource::Switch, .switchEntry = 0}, 14, 2},
        {"range", Range(u"100", u"199"), 19, 6},  // as ExtensionRange: the handler with an unreadable flag takes no part
        {"list", {.source = SelectionSource::DistributionList, .distributionList = 1}, 4, 2},
        {"csv", Csv("alias\r\na1\r\nnobody\r\na2\r\n"), 3, 2},
        // The file's lines are counted before the walk: LF alone, no line end
        // at the end, and UTF-16 whose line ends are two bytes each.
        {"csv, LF", Csv("alias\na1\nnobody\na2"), 3, 2},
        {"csv, UTF-16 LE", Csv(std::string("\xFF\xFE" "a\0l\0i\0a\0s\0\r\0\n\0" "a\0" "1\0\r\0\n\0"
                                           "n\0o\0\r\0\n\0" "a\0" "2\0\r\0\n\0",
                                           40)),
         3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        progress = FakeProgress();
        const Rows rows = AddFresh(c.in);
        ASSERT_EQ(progress.begins.size(), 1u);
        EXPECT_EQ(progress.begins[0].first, WorkKind::Add);
        ASSERT_EQ(progress.steps.size(), static_cast<size_t>(c.total));
        for (size_t i = 0; i < progress.steps.size(); ++i) {
            EXPECT_EQ(progress.steps[i].done, static_cast<int64_t>(i));
            EXPECT_EQ(progress.steps[i].total, c.total);
        }
        // The alias shown is the last row added before that candidate.
        const RecordedStep& last = progress.steps.back();
        if (last.added > 0) {
            EXPECT_EQ(ToUtf8(last.item), rows[static_cast<size_t>(last.added) - 1]);
        }
        ASSERT_EQ(progress.ends.size(), 1u);
        EXPECT_EQ(progress.ends[0].done, c.total);
        EXPECT_EQ(progress.ends[0].added, c.added);
        EXPECT_EQ(static_cast<int64_t>(rows.size()), c.added);
        EXPECT_FALSE(progress.ends[0].stopped);
        EXPECT_FALSE(stopped);
    }
}

// A stop ends the walk before the next candidate: the rows added so far
// stay, with the totals and the run buttons, and the outcome says stopped.
TEST_F(AddCommandTest, AStopEndsTheWalkAndKeepsTheRowsAddedSoFar) {
    const SelectionInput sources[] = {
        {.source = SelectionSource::All},
        {.source = SelectionSource::Switch, .switchEntry = 1},
        Range(u"0", u"5000"),
        Csv("alias\r\na1\r\na2\r\na4\r\na6\r\na7\r\n"),
    };
    for (const SelectionInput& in : sources) {
        SCOPED_TRACE(static_cast<int>(in.source));
        progress = FakeProgress();
        progress.stopWhen = [](const RecordedStep& s) { return s.added == 2; };
        const Rows rows = AddFresh(in);
        EXPECT_TRUE(stopped);
        EXPECT_EQ(rows.size(), 2u);
        EXPECT_EQ(view.usersInGrid, u"2");
        EXPECT_EQ(grid.Shown().Count(), 2);
        ASSERT_EQ(progress.ends.size(), 1u);
        EXPECT_TRUE(progress.ends[0].stopped);
        EXPECT_EQ(progress.ends[0].added, 2);
        EXPECT_LT(progress.ends[0].done, progress.steps.back().total);
    }
}

// Between candidates the window gets its messages by time, not once per
// candidate: a walk in no time at all yields once.
TEST_F(AddCommandTest, TheWalkYieldsToTheWindowByTime) {
    clock.step = 0.0;
    AddFresh({.source = SelectionSource::All});
    EXPECT_EQ(pump.doEventsCalls, 1);
    clock.step = 2 * kPumpIntervalSeconds;  // each candidate takes that long
    pump.doEventsCalls = 0;
    AddFresh({.source = SelectionSource::All});
    EXPECT_EQ(pump.doEventsCalls, 13);

    // By time only: the look for input (a round trip to the display under
    // Wine) is not taken per candidate, and pending input pumps no sooner.
    clock.step = 0.0;
    pump.doEventsCalls = 0;
    int looks = 0;
    pump.inputPending = [&] { return ++looks, true; };
    AddFresh({.source = SelectionSource::All});
    EXPECT_EQ(looks, 0);
    EXPECT_EQ(pump.doEventsCalls, 1);
}

}  // namespace
}  // namespace fw::testing
