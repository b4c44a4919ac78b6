#pragma once
// A small directory behind the stand-in model, the grid with a recording
// window around it, and the add command's other services, for the tests of
// the grid and the selection sources.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/StandInSession.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeCodePage.h"
#include "fakes/FakeFiles.h"
#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakeMessagePump.h"
#include "fakes/FakeProgress.h"
#include "fakes/FakeResourceStrings.h"
#include "localize/EnglishStrings.h"
#include "model/StandIn.h"
#include "selection/AddCommand.h"

namespace fw::testing {

// What the grid's operations asked of the window, and the selection
// controls as the add command's outcome leaves them.
struct RecordingView : IGridView {
    SelectionInput input;
    Text usersInGrid = u"0";
    bool logOutEnabled = false, resyncEnabled = false, selectFailedEnabled = false, redraw = true;
    int repaints = 0, rowRepaints = 0, resets = 0;
    bool redrawOffSeen = false;

    void Repaint() override { ++repaints; }
    void RepaintRow(int) override { ++rowRepaints; }
    void SetRedraw(bool on) override {
        redraw = on;
        redrawOffSeen |= !on;
    }
    void SetUsersInGrid(const Text& t) override { usersInGrid = t; }
    void EnableLogOut(bool on) override { logOutEnabled = on; }
    void EnableResync(bool on) override { resyncEnabled = on; }
    void EnableSelectFailed(bool on) override { selectFailedEnabled = on; }
    // What the window does with the command's outcome.
    void Show(const AddOutcome& outcome) {
        if (!outcome.resetToAllSubscribers) return;
        ++resets;
        input.source = SelectionSource::All;
        input.csvPath.clear();
    }
};

inline Text English(int32_t id) { return Text(FindEnglishString(static_cast<uint32_t>(id)).value_or(TextView())); }

class SelectionTest : public ::testing::Test {
protected:
    std::shared_ptr<standin::Server> server;
    ObjectRef session;
    ObjectRef root;
    Text homeServerId = u"1001";
    SelectionLists lists;
    GridModel model;
    RecordingView view;
    SubscriberGrid grid{model, view};
    FakeMessageBoxes boxes;
    FakeResourceStrings resources;
    LibraryHandle languageLibrary = 0;
    StringTable strings{resources, boxes, languageLibrary};
    FakeFiles files;
    FakeCodePage codePage;
    std::optional<WalkFailure> walkFailure;  // of the last Add
    FakeMessagePump pump;
    FakeClock clock;
    Pacer pacer{pump, clock};
    FakeProgress progress;
    bool stopped = false;  // the last add's outcome

    void Load(const nlohmann::json& fixture) {
        server = standin::Server::FromJson(fixture.dump());
        session = test_support::OpenSession(*server);
        root = Invoke(session, u"Root").AsObject();
    }

    // The add command with the window's controls as given.
    std::optional<CsvReport> Add(SelectionInput in) {
        view.input = std::move(in);
        AddOutcome outcome =
            RunAddCommand(view.input, {session, homeServerId, lists, grid, boxes, strings, files, codePage, pacer, progress});
        view.Show(outcome);
        walkFailure = std::move(outcome.walkFailure);
        stopped = outcome.stopped;
        return std::move(outcome.csvReport);
    }

    // The Alias column of the data rows, in row order.
    std::vector<std::string> Aliases() const {
        std::vector<std::string> out;
        for (int r = 1; r < model.Rows(); ++r) out.push_back(ToUtf8(model.Cell(r, model.ColIndex(u"Alias"))));
        return out;
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& b : boxes.shown) out.push_back(ToUtf8(b.text));
        return out;
    }

    // The subscriber object of an alias, through FindByAlias.
    Subscriber SubscriberOf(std::u16string_view alias) const { return test_support::FindSubscriber(root, alias); }
};

}  // namespace fw::testing
