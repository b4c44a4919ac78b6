// The windows' keyboard and screen-reader data, checked over every window
// in every shipped language: each button, option, check box, link and
// labelling label has an access key in every string table, none used twice
// in a window (its menu bar included); the tab order reads the screen top
// to bottom and left to right at every window size; every input control has
// a name in every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/LanguageTables.h"
#include "localize/AccessKeys.h"
#include "ui/layout/AboutWindowLayout.h"
#include "ui/layout/CommandLineWindowLayout.h"
#include "ui/layout/ScheduleWindowLayout.h"
#include "ui/layout/PastRunsWindowLayout.h"
#include "ui/layout/HelpWindowLayout.h"
#include "ui/layout/MainWindowLayout.h"

namespace fw {
namespace {

using layout::Kind;

// One control as the checks need it, its place in the client area.
struct Row {
    const char* name;
    Kind kind;
    int parent;
    int captionId;
    uint32_t flags;
    int tab;
    int nameId;
    TwipsRect place;
};

struct Window {
    const char* name;
    std::vector<Row> rows;
    std::vector<layout::MenuSpec> menu;
};

template <class Table, class PlaceOf>
std::vector<Row> RowsOf(const Table& table, const PlaceOf& placeOf) {
    std::vector<Row> rows;
    for (const auto& c : table)
        rows.push_back({c.name, c.kind, c.parent, c.captionId, c.flags, c.tab, c.nameId, placeOf(c)});
    return rows;
}

Window MainAt(WindowSize outer) {
    mainwin::Placement p = mainwin::DesignPlacement();
    mainwin::ApplyResize(p, outer, false);
    return {"main", RowsOf(mainwin::kControls, [&](const mainwin::ControlSpec& c) { return mainwin::ClientRect(p, c.id); }),
            {std::begin(mainwin::kMenu), std::end(mainwin::kMenu)}};
}

std::vector<Window> AllWindows() {
    return {
        MainAt(mainwin::OuterFromClient({mainwin::kDesignClientWidth, mainwin::kDesignClientHeight})),
        {"about", RowsOf(aboutwin::kControls, [](const aboutwin::ControlSpec& c) { return c.rect; }), {}},
        {"command line",
         RowsOf(cmdlinewin::kControls, [](const cmdlinewin::ControlSpec& c) { return c.rect; }), {}},
        {"schedule", RowsOf(schedwin::kControls, [](const schedwin::ControlSpec& c) { return c.rect; }), {}},
        {"past runs", RowsOf(pastwin::kControls, [](const pastwin::ControlSpec& c) { return c.rect; }), {}},
        {"help", RowsOf(helpwin::kFallbackControls,
                        [](const helpwin::ControlSpec& c) { return helpwin::FallbackPlace(c.id, helpwin::kDesignBrowser); }),
         {}},
    };
}

std::string Show(char16_t key) { return ToUtf8(Text(1, key)); }

TEST(KeyboardAndNamesTest, AccessKeysAreThereAndUniqueInEveryWindowAndLanguage) {
    for (const auto& [code, texts] : testing::AllLanguageTables()) {
        auto text = [&](int id) { return FromUtf8(texts.at(static_cast<uint32_t>(id))); };
        for (const Window& w : AllWindows()) {
            SCOPED_TRACE(code + " " + w.name);
            std::map<char16_t, std::string> used;  // key -> the control holding it
            auto take = [&](const std::string& who, int captionId) {
                const Text caption = text(captionId);
                const auto key = AccessKeyOf(caption);
                if (!key) {
                    ADD_FAILURE() << who << " has no access key: " << ToUtf8(caption);
                    return;
                }
                const auto [at, fresh] = used.emplace(*key, who);
                EXPECT_TRUE(fresh) << who << " and " << at->second << " share the key " << Show(*key);
            };
            for (const Row& r : w.rows) {
                if (r.captionId == layout::kNoCaption) continue;
                if (layout::NeedsAccessKey(r.kind, r.captionId, r.flags))
                    take(r.name, r.captionId);
                else
                    EXPECT_FALSE(AccessKeyOf(text(r.captionId))) << r.name << " marks a key it does not take";
            }
            // The menu bar's titles share the window's keys; each menu's
            // items have keys of their own.
            std::map<char16_t, std::string> inMenu;
            for (const layout::MenuSpec& m : w.menu) {
                if (m.kind == layout::MenuKind::Popup) {
                    take(m.name, m.captionId);
                    inMenu.clear();
                } else if (m.kind == layout::MenuKind::Item) {
                    const auto key = AccessKeyOf(text(m.captionId));
                    ASSERT_TRUE(key) << m.name << " has no access key";
                    const auto [at, fresh] = inMenu.emplace(*key, m.name);
                    EXPECT_TRUE(fresh) << m.name << " and " << at->second << " share the key " << Show(*key);
                }
            }
        }
    }
}

// The controls in tab order, frames left out (they take no part).
std::vector<Row> InTabOrder(const Window& w) {
    std::vector<Row> rows;
    for (const Row& r : w.rows)
        if (r.kind != Kind::Frame) rows.push_back(r);
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.tab < b.tab; });
    return rows;
}

bool SameLine(const TwipsRect& a, const TwipsRect& b) {
    auto middleIn = [](const TwipsRect& x, const TwipsRect& in) {
        const int middle = x.top + x.height / 2;
        return middle >= in.top && middle <= in.top + in.height;
    };
    return middleIn(a, b) || middleIn(b, a);
}

// Reading order: further right on the same line, or lower down.
bool ReadsBefore(const TwipsRect& a, const TwipsRect& b) { return SameLine(a, b) ? a.left < b.left : a.top < b.top; }

TEST(KeyboardAndNamesTest, TabOrderReadsTheScreenAtEverySize) {
    std::vector<Window> windows = AllWindows();
    for (const WindowSize outer : {WindowSize{mainwin::kMinWidth, mainwin::kMinHeight}, WindowSize{15000, 12000},
                                   WindowSize{30000, 20000}})
        windows.push_back(MainAt(outer));
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        const std::vector<Row> order = InTabOrder(w);
        for (size_t i = 0; i < order.size(); ++i) {
            SCOPED_TRACE(order[i].name);
            EXPECT_GT(order[i].tab, 0) << "no place in the tab order";
            if (i == 0) continue;
            const Row& before = order[i - 1];
            EXPECT_NE(before.tab, order[i].tab) << "shares its place with " << before.name;
            EXPECT_TRUE(ReadsBefore(before.place, order[i].place)) << "comes after " << before.name;
        }
        // A labelling label comes just before what it labels, on its line.
        for (size_t i = 0; i < order.size(); ++i) {
            if (!(order[i].flags & layout::kLabelsNext)) continue;
            SCOPED_TRACE(order[i].name);
            ASSERT_LT(i + 1, order.size());
            EXPECT_TRUE(layout::TakesFocus(order[i + 1].kind));
            EXPECT_TRUE(SameLine(order[i].place, order[i + 1].place));
        }
    }
}

TEST(KeyboardAndNamesTest, EachOptionGroupHasExactlyOneOptionOn) {
    for (const Window& w : AllWindows()) {
        std::map<int, int> on, options;  // by frame
        for (const Row& r : w.rows) {
            if (r.kind != Kind::Option) continue;
            ++options[r.parent];
            if (r.flags & layout::kSelected) ++on[r.parent];
        }
        for (const auto& [frame, count] : options) EXPECT_EQ(on[frame], 1) << w.name << " frame " << frame;
    }
}

TEST(KeyboardAndNamesTest, EveryInputControlHasANameInEveryLanguage) {
    const auto tables = testing::AllLanguageTables();
    for (const Window& w : AllWindows()) {
        SCOPED_TRACE(w.name);
        for (const auto& [code, texts] : tables) {
            SCOPED_TRACE(code);
            std::map<Text, std::string> names;
            for (const Row& r : w.rows) {
                if (r.nameId == layout::kNoName) {
                    EXPECT_FALSE(layout::NeedsName(r.kind)) << r.name << " has no name";
                    continue;
                }
                const auto it = texts.find(static_cast<uint32_t>(r.nameId));
                ASSERT_NE(it, texts.end()) << r.name;
                const Text name = WithoutAccessKey(FromUtf8(it->second));
                EXPECT_FALSE(TrimBlanks(name).empty()) << r.name;
                const auto [at, fresh] = names.emplace(name, r.name);
                EXPECT_TRUE(fresh) << r.name << " and " << at->second << " are both called " << ToUtf8(name);
            }
        }
    }
}

// A key's name as the help page writes it, from the key itself.
std::string NameOfKey(const layout::AcceleratorSpec& k) {
    std::string name;
    if (k.modifiers & layout::kCtrl) name += "Ctrl+";
    if (k.modifiers & layout::kAlt) name += "Alt+";
    if (k.modifiers & layout::kShift) name += "Shift+";
    if (k.key == layout::kKeyEscape) return name + "Esc";
    if (k.key >= layout::kKeyF1 && k.key < layout::kKeyF1 + 24) return name + "F" + std::to_string(k.key - layout::kKeyF1 + 1);
    if ((k.key >= 'A' && k.key <= 'Z') || (k.key >= '0' && k.key <= '9')) return name + static_cast<char>(k.key);
    return name + "?";
}

// One table holds every shortcut of the main window; each key gives one
// command of its own, and its name (what the help page lists) is the key
// the table binds.
TEST(KeyboardAndNamesTest, TheShortcutTableHoldsEachKeyOnceWithACommandOfItsOwn) {
    std::vector<std::string> names;
    std::map<int, std::string> commands;
    for (const layout::AcceleratorSpec& k : mainwin::kKeys) {
        EXPECT_EQ(NameOfKey(k), k.name);
        names.push_back(k.name);
        const auto [at, fresh] = commands.emplace(k.command, k.name);
        EXPECT_TRUE(fresh) << k.name << " and " << at->second << " give the same command";
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Ctrl+C", "Ctrl+F", "Ctrl+H", "Esc", "F1"}));
}

TEST(KeyboardAndNamesTest, ShortcutKeysAreDistinct) {
    std::map<std::pair<int, int>, std::string> seen;
    for (const layout::AcceleratorSpec& k : mainwin::kKeys) {
        const auto [at, fresh] = seen.emplace(std::pair{k.key, static_cast<int>(k.modifiers)}, k.name);
        EXPECT_TRUE(fresh) << k.name << " twice";
        // Alt with a letter is an access key's, not a shortcut's.
        EXPECT_FALSE((k.modifiers & layout::kAlt) && k.key >= 'A' && k.key <= 'Z') << k.name;
    }
}

}  // namespace
}  // namespace fw
