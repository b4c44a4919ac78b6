#pragma once
// The Wine tests of the shipped program drive it with the UI driver's helpers.
#include <gtest/gtest.h>

#include <string>

#include "WindowDriver.h"

namespace fw::testing {
using namespace fw::drive;

// Presses a run's button and answers Yes to the question the window asks
// first ("Log out 4 ticked subscribers?"), whose text it gives back.
inline std::wstring StartRun(const ProgramProcess& program, HWND button, DWORD timeout) {
    PostMessageW(button, BM_CLICK, 0, 0);  // the handler waits in its boxes
    HWND ask = program.WaitForMessageBox(timeout);
    EXPECT_NE(ask, nullptr) << "no question before the run";
    if (!ask) return L"";
    const std::wstring text = MessageBoxText(ask);
    PressBoxButton(ask, IDYES);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(ask); }, 10000));
    return text;
}

// Answers the two boxes of a run that has been started: the summary, whose
// text it gives back, and the question whether to view the log (OK views it).
inline std::wstring AnswerRunBoxes(const ProgramProcess& program, DWORD timeout, bool viewLog) {
    HWND summary = program.WaitForMessageBox(timeout);
    EXPECT_NE(summary, nullptr) << "no summary";
    if (!summary) return L"";
    const std::wstring text = MessageBoxText(summary);
    PressOk(summary);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(summary); }, 10000));
    HWND question = program.WaitForMessageBox(timeout);
    EXPECT_NE(question, nullptr) << "no question";
    if (question) {
        EXPECT_EQ(WindowText(question), L"Ferrowind");
        EXPECT_EQ(MessageBoxText(question), L"View output log now?");
        viewLog ? PressOk(question) : PressCancel(question);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(question); }, 10000));
    }
    return text;
}
}  // namespace fw::testing
