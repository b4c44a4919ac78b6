#pragma once
// A small directory behind the stand-in model, a grid filled from it, the
// run log on in-memory files and a recording window, for the runs' tests.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "common/RunLogHeader.h"
#include "common/StandInSession.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeCodePage.h"
#include "fakes/FakeFiles.h"
#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakeMessagePump.h"
#include "fakes/FakeProcessControl.h"
#include "fakes/FakeProgress.h"
#include "fakes/FakeResourceStrings.h"
#include "model/StandIn.h"
#include "fakes/FakeCollation.h"
#include "operations/BulkRun.h"
#include "program/OutcomeBoxes.h"
#include "selection/ObjectIdText.h"
#include "selection/SubscriberGrid.h"

namespace fw::testing {

// The window as a run sees it: the lamp box (read as the run begins), the
// status area and the grid's "Select failed" button.
struct RecordingRunView : IProgress, IGridListener {
    bool forceLampOff = false;
    bool stopOffered = false, stopRequested = false, selectFailedEnabled = false;
    std::vector<bool> stopOffers;  // true at every Begin, false at every End, in order
    std::vector<std::pair<WorkKind, int64_t>> begins;
    std::vector<RecordedStep> steps;  // every Step, in order
    std::vector<WorkSummary> ends;

    void Begin(WorkKind kind, int64_t total) override {
        begins.emplace_back(kind, total);
        stopOffered = true;
        stopOffers.push_back(true);
        stopRequested = false;
    }
    std::function<void()> onStep;  // the user at work while the run goes on
    void Step(const ProgressStep& s) override {
        value = s.done;
        steps.push_back({s.done, s.total, s.failures, s.added, Text(s.item)});
        if (onStep) onStep();
    }
    int64_t value = 0;  // the last step's ticked rows done
    bool StopRequested() override { return stopRequested; }
    void End(const WorkSummary& summary) override {
        ends.push_back(summary);
        stopOffered = false;
        stopOffers.push_back(false);
    }
    const GridModel* model = nullptr;
    void OnGridChanged(const GridChanged& change) override {
        if (change.results && change.row == 0 && model) selectFailedEnabled = model->HasResults();
    }
};

// A run as the window makes it: the options as the lamp box holds them when
// it begins, the outcome told in the window's boxes.
struct WindowRunServices {
    RunServices run;
    const bool& lampBox;
    IMessageBoxes& boxes;
    StringTable& strings;
    IProcessControl& process;
};
inline RunOutcome RunLogout(const WindowRunServices& s) {
    RunOutcome outcome = fw::RunLogout(RunOptions{.lampsOff = s.lampBox}, s.run);
    ShowRunOutcome(outcome, s.boxes, s.strings, s.process);
    return outcome;
}
inline RunOutcome RunResync(const WindowRunServices& s) {
    RunOutcome outcome = fw::RunResync(s.run);
    ShowRunOutcome(outcome, s.boxes, s.strings, s.process);
    return outcome;
}

inline constexpr char16_t kNow[] = u"12/14/2003 11:24:05 AM";

// The program's services a run is given, as fakes: the log is written to
// memory, message boxes are answered from a list.
struct RunFakes {
    FakeFiles files;
    FakeMessagePump pump;
    FakeClock clock;
    FakeCodePage codePage;
    RunLog log{files, pump, clock, codePage};
    FakeMessageBoxes boxes;
    FakeResourceStrings resources;
    LibraryHandle languageLibrary = 0;
    StringTable strings{resources, boxes, languageLibrary};
    FakeProcessControl process;
    OrdinalCollation collation;
};

class RunTest : public ::testing::Test, protected RunFakes {
protected:
    std::shared_ptr<standin::Server> server;
    ObjectRef session, root, notifier;
    RecordingRunView view;
    SubscriberGrid grid{collation, strings};
    const GridModel& model = grid.Model();

    void Load(const nlohmann::json& fixture) {
        server = standin::Server::FromJson(fixture.dump());
        session = test_support::OpenSession(*server);
        root = Invoke(session, u"Root").AsObject();
        notifier = Invoke(server->NewServerControl(), u"GetComponent", {Variant(u"Notifier")}).AsObject();
        grid.ClearGrid();
        grid.Listen(&view);
        view.model = &model;
        boxes.answers = {MsgResult::Cancel};
    }
    // A case of a table starts from its own directory, an empty log and no box shown.
    void LoadAfresh(const nlohmann::json& fixture) {
        Load(fixture);
        files.files.clear();
        boxes.shown.clear();
    }

    Subscriber SubscriberOf(std::u16string_view alias) const { return test_support::FindSubscriber(root, alias); }
    // A row as the add command makes it.
    void AddRow(std::u16string_view alias) {
        const Subscriber s = SubscriberOf(alias);
        grid.AddSubscriberRow(s, s.GetCallHandler());
    }
    // A row with the texts given, whatever the directory holds.
    void AddRawRow(const Text& alias, const Text& objectIdText, bool ticked = true) {
        grid.AddRow(alias, objectIdText, ticked);
    }
    Text IdTextOf(std::u16string_view alias) const { return model.Cell(RowOf(alias), kObjectIdCol); }
    int RowOf(std::u16string_view alias) const {
        for (int r = 1; r <= model.RowCount(); ++r)
            if (model.Cell(r, kAliasCol) == alias) return r;
        return -1;
    }

    WindowRunServices Services() {
        return {{session, notifier, model, grid, view, log, clock, codePage}, view.forceLampOff, boxes, strings, process};
    }

    // The log's text after its header(s), from the first run's start line.
    std::string LogBody() const {
        const std::string all = files.Contents(kRunLogPath);
        const size_t at = all.find(test_support::kRunLogHeader);
        return at == std::string::npos ? all : all.substr(at + test_support::kRunLogHeader.size());
    }
    // LogBody's whole lines, as the run wrote them (CR LF ended).
    std::vector<std::string> LogBodyLines() const {
        const std::string body = LogBody();
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t at; (at = body.find("\r\n", start)) != std::string::npos; start = at + 2)
            lines.push_back(body.substr(start, at - start));
        return lines;
    }
    // "Member alias [Set tag value] [outcome]" per journal line of the notifier and the device.
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const auto& line : server->JournalLines()) {
            const auto j = nlohmann::json::parse(line);
            std::string call = j["call"].get<std::string>();
            if (call.starts_with("DirectoryManager") || call.starts_with("ServerControl")) continue;
            call = call.substr(call.find('.') + 1);
            std::string s = call + " " + (j["alias"].is_null() ? "-" : j["alias"].get<std::string>());
            if (call == "Set") s += " " + j["tag"].get<std::string>() + "=" + j["args"][1].dump();
            if (j["outcome"] != "ok") s += " failed";
            out.push_back(s);
        }
        return out;
    }
    std::string Summary() const { return boxes.shown.empty() ? "" : ToUtf8(boxes.shown[0].text); }
};

}  // namespace fw::testing
