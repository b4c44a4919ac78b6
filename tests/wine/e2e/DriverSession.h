#pragma once
// An end-to-end test: the shipped Ferrowind.exe started on the test's own
// stand-in fixture and acted on through the UI driver's script actions, by
// captions only, as the demo and a person checking by hand drive it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Script.h"
#include "WindowDriver.h"
#include "common/RunRecords.h"
#include "localize/FerrowindResCONST.h"
#include "wine/program/ProgramFixture.h"

namespace fw::testing {

using json = nlohmann::ordered_json;
using drive::WaitUntil;

inline constexpr wchar_t kRunLogPath[] = L"c:\\Ferrowind.log";

// A string-table text as the driver reports it (UTF-8): a caption without
// its access key's marker.
inline std::string EnglishText(int32_t id) { return drive::Utf8(drive::ShownCaption(English(id))); }

class DriverSession : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        RemoveRunLog();
        const std::wstring driver = test_support::WinePath(UIDRIVER_EXE);
        driver_.SetMenuReader(driver.substr(0, driver.find_last_of(L'\\') + 1) + L"uidriver-menus.dll");
    }
    void TearDown() override {
        if (program_ && program_->Running()) {
            driver_.Do(std::string("main"));
            driver_.Do(std::string("close"));
            program_->WaitForExit(10000);
        }
        program_.reset();
        RemoveRunLog();
    }

    static void RemoveRunLog() {
        DeleteFileW(kRunLogPath);
        RemoveDirectoryW(kRunLogPath);
    }

    void Start(const std::string& fixture) {
        Prepare(fixture);
        program_ = std::make_unique<drive::ProgramProcess>(Exe());
        ASSERT_TRUE(program_->Started());
        driver_.Attach(program_->Id());
    }

    // Starts the program and waits for its main window.
    void StartAndAttach(const std::string& fixture) {
        ASSERT_NO_FATAL_FAILURE(Start(fixture));
        ASSERT_NO_FATAL_FAILURE(Step("attach"));
    }

    // One script line that must succeed; its JSON answer.
    json Step(const std::string& line) {
        json result = driver_.Do(line);
        EXPECT_TRUE(result.value("ok", false)) << line << "\n  -> " << result.dump();
        return result;
    }
    void Steps(const std::vector<std::string>& lines) {
        for (const auto& line : lines) Step(line);
    }

    // The grid's column with this header, sorted; the driver's "grid" answer.
    static std::vector<std::string> Column(const json& grid, const std::string& header, bool sorted = true) {
        std::vector<std::string> values;
        const auto& columns = grid["columns"];
        const auto at = std::find(columns.begin(), columns.end(), header);
        if (at == columns.end()) return {"<no column " + header + ">"};
        const size_t index = static_cast<size_t>(at - columns.begin());
        for (const auto& row : grid["rows"]) values.push_back(row["cells"][index].get<std::string>());
        if (sorted) std::sort(values.begin(), values.end());
        return values;
    }
    std::vector<std::string> GridAliases() { return Column(Step("grid"), "Alias"); }
    std::string Field(const std::string& caption) {
        return Step("field \"" + caption + "\"")["control"].value("text", "<none>");
    }
    bool Enabled(const std::string& caption) {
        return Step("state \"" + caption + "\"")["control"].value("enabled", false);
    }
    bool Checked(const std::string& caption) {
        return Step("state \"" + caption + "\"")["control"].value("checked", false);
    }

    // Presses a run's button and answers its boxes: the question before the
    // run (Yes; its text kept in `question_`) unless nothing is ticked, the
    // summary (its text returned) and whether to view the log (Cancel).
    std::string Run(const std::string& button, bool asks = true) {
        Step("press \"" + button + "\"");
        question_ = asks ? Step("answer Yes").value("text", "") : "";
        const json summary = Step("answer OK");
        const json question = Step("answer Cancel");
        EXPECT_EQ(question.value("caption", ""), "Ferrowind");
        EXPECT_EQ(question.value("text", ""), EnglishText(IDS_VIEW_LOG_NOW));
        return summary.value("text", "");
    }

    static std::string RunLog() {
        std::ifstream in(std::filesystem::path(kRunLogPath), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::unique_ptr<drive::ProgramProcess> program_;
    std::string question_;  // the last run's question
    drive::Driver driver_{30000};
};

}  // namespace fw::testing
