#pragma once
// A small directory behind the stand-in model, the grid with a recording
// window around it, and the add command's other services, for the tests of
// the grid and the selection sources.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/StandInSession.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeCodePage.h"
#include "fakes/FakeCollation.h"
#include "fakes/FakeFiles.h"
#include "fakes/FakeMessageBoxes.h"
#include "fakes/FakeMessagePump.h"
#include "fakes/FakeProgress.h"
#include "fakes/FakeResourceStrings.h"
#include "localize/EnglishStrings.h"
#include "model/StandIn.h"
#include "program/OutcomeBoxes.h"
#include "selection/AddCommand.h"

namespace fw::testing {

// The window as the grid's listener (what it shows, as the list view
// shows it, and how often it repaints), and the selection controls as the
// add command's outcome leaves them.
struct RecordingView : IGridListener {
    const GridModel* model = nullptr;
    SelectionInput input;
    Text usersInGrid = u"0";
    bool logOutEnabled = false, resyncEnabled = false, selectFailedEnabled = false;
    int repaints = 0, rowRepaints = 0, resets = 0;
    std::vector<GridChanged> notices;

    void OnGridChanged(const GridChanged& change) override {
        notices.push_back(change);
        if (change.rows) {
            usersInGrid = ToDecimal(model->RowCount());
            logOutEnabled = resyncEnabled = model->RowCount() > 0;
        }
        if (change.results && change.row == 0) selectFailedEnabled = model->HasResults();
        ++(change.row != 0 && !change.rows && !change.shown ? rowRepaints : repaints);
    }
    // What the window does with the command's outcome.
    void Show(const AddOutcome& outcome, IMessageBoxes& boxes, StringTable& strings) {
        ShowAddBoxes(outcome, boxes, strings);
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
    RecordingView view;
    FakeMessageBoxes boxes;
    FakeResourceStrings resources;
    LibraryHandle languageLibrary = 0;
    StringTable strings{resources, boxes, languageLibrary};
    OrdinalCollation collation;
    SubscriberGrid grid{collation, strings};
    const GridModel& model = grid.Model();
    // The window listens from the start.
    bool listening = [this] {
        view.model = &model;
        grid.Listen(&view);
        return true;
    }();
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
            RunAddCommand(view.input, {session, homeServerId, lists, grid, strings, files, codePage, pacer, progress});
        view.Show(outcome, boxes, strings);
        walkFailure = std::move(outcome.walkFailure);
        stopped = outcome.stopped;
        return std::move(outcome.csvReport);
    }

    // The Alias column of the data rows, in row order.
    std::vector<std::string> Aliases() const {
        std::vector<std::string> out;
        for (int r = 1; r <= model.RowCount(); ++r) out.push_back(ToUtf8(model.Cell(r, kAliasCol)));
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
