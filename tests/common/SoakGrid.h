#pragma once
// The soaks' grid: filled as the add command fills it for all subscribers,
// about one row in twenty unticked, and each row as the log checker expects
// it (its log text and the references its alias may reach).
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/RunLogChecker.h"
#include "common/SoakFixture.h"
#include "core/Directory.h"
#include "platform/CodePage.h"
#include "platform/LateObject.h"
#include "selection/SubscriberGrid.h"

namespace fw::test_support {

inline std::vector<CheckedRow> FillSoakGrid(const ObjectRef& session, SubscriberGrid& grid,
                                            ICodePage& codePage, const SoakFixture& soak, uint32_t seed) {
    grid.ClearGrid();
    const GridModel& model = grid.Model();
    std::mt19937 rng(seed);
    const ObjectRef items =
        Invoke(Invoke(Invoke(session, u"Root").AsObject(), u"Subscribers").AsObject(), u"Items").AsObject();
    for (ObjectRef o; (o = Invoke(items, u"Next").AsObject());) {
        const Subscriber s(o);
        grid.AddSubscriberRow(s, s.GetCallHandler());
    }
    std::map<Text, std::set<std::string>> refsByAlias;
    for (const auto& s : soak.fixture["subscribers"]) {
        const std::string alias = s["alias"];
        refsByAlias[FoldCase(FromUtf8(alias))].insert(s.contains("ref") ? s["ref"].get<std::string>() : alias);
    }
    std::vector<CheckedRow> rows;
    for (int r = 1; r <= model.RowCount(); ++r) {
        const bool ticked = rng() % 20 != 0;
        if (!ticked) grid.SetTick(r, false);
        const Text alias = model.Cell(r, kAliasCol);
        // The "faults" state arms failures at every lookup site, so any row may be skipped either way.
        rows.push_back({ticked, codePage.ToAnsi(alias + u" and ObjectID=" + model.Cell(r, kObjectIdCol)),
                        refsByAlias[FoldCase(alias)], true, true});
    }
    return rows;
}

}  // namespace fw::test_support
