/*
 * Stubs for the program's interfaces, which each benchmark builds first and passes by reference to
 * the string table, the grid and the runs. Quiet and NoFiles give fixed or empty answers, apart
 * from the monotonic clock and the simple character conversions. Window turns progress steps into
 * time stamps that a benchmark can subtract to time one block against another. CodeUnitOrder gives
 * the grid its comparison and its sort keys, both from the same case folding, so the two agree.
 * OpenSession turns a directory manager into the session that the runs work on.
 */
#pragma once
// What the benchmarks give the program in place of the window and the
// platform: everything answers at once and shows nothing, so the figures are
// the program's own work and the server's.
#include <algorithm>
#include <chrono>
#include <vector>

#include "core/Directory.h"
#include "model/StandIn.h"
#include "operations/BulkRun.h"
#include "platform/ProcessControl.h"
#include "selection/AddCommand.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// The main window's status area: counts nothing but the progress bar's thousands.
struct Window : fw::IProgress {
    void Begin(fw::WorkKind, int64_t) override {}
    void Step(const fw::ProgressStep& s) override {
        value = static_cast<int>(s.done);
        // Steps of 999, 1000, 1001 leave one mark, at 1000; a caller that steps from 999 to 1001
        // leaves none for that block.
        if (value > 0 && value % 1000 == 0) marks.push_back(Clock::now());
    }
    bool StopRequested() override { return false; }
    void End(const fw::WorkSummary&) override {}
    int value = 0;
    std::vector<Clock::time_point> marks;
};

// Folded code units: the test fake's order, so the figures are the view's.
struct CodeUnitOrder : fw::ICollation {
    int Compare(fw::TextView a, fw::TextView b) const override {
        const size_t n = std::min(a.size(), b.size());
        for (size_t i = 0; i < n; ++i) {
            const char16_t x = fw::FoldCase(a[i]), y = fw::FoldCase(b[i]);
            if (x != y) return x < y ? -1 : 1;
        }
        // With the common part equal, the shorter text comes first: "ab" before "ABC".
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    void AppendSortKey(fw::TextView text, std::vector<uint8_t>& key) const override {
        for (char16_t c : text) {
            const char16_t f = fw::FoldCase(c);
            // High byte first, so comparing keys byte by byte gives the order of Compare: 0x00FF
            // becomes 00 FF and sorts before 0x0100, which becomes 01 00.
            key.push_back(static_cast<uint8_t>(f >> 8));
            key.push_back(static_cast<uint8_t>(f & 0xFF));
        }
    }
};

struct Quiet : fw::IMessageBoxes, fw::IResourceStrings, fw::IMessagePump, fw::IClock, fw::ICodePage,
               fw::IProcessControl {
    fw::MsgResult Show(fw::TextView, fw::TextView, fw::MsgButtons) override { return fw::MsgResult::Cancel; }
    int LoadText(fw::LibraryHandle, uint32_t, char16_t*, int) override { return 0; }
    fw::Text BuiltInString(uint32_t) override { return u"text"; }
    void DoEvents() override {}
    double SecondsSinceMidnight() override { return 0; }
    // A real clock, unlike the fixed time of day above, so code that measures elapsed time still
    // sees it pass.
    double MonotonicSeconds() override {
        return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    }
    fw::Text NowGeneralDateTime() override { return u"12/17/2026 5:00:00 AM"; }
    // One byte for each code unit, keeping its low eight bits: plain ASCII passes unchanged, while
    // 0x20AC would become 0xAC.
    std::string ToAnsi(fw::TextView t) override { return std::string(t.begin(), t.end()); }
    fw::Text FromAnsi(std::string_view b) override { return fw::Text(b.begin(), b.end()); }
    int AnsiCode(char16_t c) override { return c; }
    void EndProgram() override {}
    void OpenInNotepad(const fw::Text&) override {}
    void StartScriptMinimized(const fw::Text&, const fw::Text&) override {}
    bool OpenWebAddress(const fw::Text&, const fw::Text&) override { return false; }
};

struct NoFiles : fw::IFiles {
    fw::FileNumber FreeFile() override { return 1; }
    void OpenAppend(fw::FileNumber, const fw::Text&) override {}
    void WriteLine(fw::FileNumber, std::string_view) override {}
    void Close(fw::FileNumber) override {}
    std::string ReadAllBytes(const fw::Text&) override { return {}; }
    void WriteAllBytes(const fw::Text&, std::string_view) override {}
    fw::Text CreateTempFile(const fw::Text&) override { return {}; }
    void ReplaceFile(const fw::Text&, const fw::Text&) override {}
    void RemoveFile(const fw::Text&) override {}
    std::vector<fw::Text> ListFolder(const fw::Text&) override { return {}; }
    fw::Text ProgramFolder() override { return {}; }
    fw::Text ProgramFileName() override { return {}; }
};

inline fw::ObjectRef OpenSession(const fw::ObjectRef& manager) {
    // Initialize has to come before the session is asked for; it gets an empty object reference as
    // its argument.
    fw::Invoke(manager, u"Initialize", {fw::Variant(fw::ObjectRef())});
    return fw::Invoke(manager, u"CreatePelmSession").AsObject();
}

}  // namespace bench
