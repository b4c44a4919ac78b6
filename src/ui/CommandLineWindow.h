#pragma once
// "Command line...": the FerrowindCmd line that does unattended what the
// window would do for the source and values chosen now, for cmd.exe and for
// Windows PowerShell, each with its Copy button, with --out to a result file
// the administrator can change. When the grid's ticks are not what the
// source selects, it says so and offers to save the ticked rows as a CSV
// file, then writes the lines with --csv and that file. Modal over the main
// window.
#include <windows.h>

#include <functional>
#include <optional>

#include "program/CommandLineFor.h"
#include "ui/UnattendedSelection.h"
#include "ui/WindowBase.h"
#include "ui/layout/CommandLineWindowLayout.h"

namespace fw::ui {

class CommandLineWindow : public WindowBase {
public:
    struct Services {
        StringTable& strings;
        IMessageBoxes& boxes;
        std::function<int32_t()> languageId = {};
    };

    using Selection = UnattendedSelection;

    static constexpr wchar_t kClassName[] = L"FerrowindCommandLine";
    static constexpr int kFirstControlId = 4000;

    CommandLineWindow(HINSTANCE instance, Services services);
    ~CommandLineWindow() override;

    // Makes the window hidden over `owner` with the lines for the selection.
    bool Create(HWND owner, Selection selection);
    // Shows the made window until it is closed.
    void ShowModal();

    // The lines as shown; empty when the selection has none.
    Text LineFor(Shell shell) const;

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnDpiChanged() override;
    void ApplyLanguage() override;
    void Compose();
    void Copy(cmdlinewin::Id line);
    void SaveTicked();
    void Close();

    Services services_;
    Selection selection_;
    std::optional<Text> csvPath_;  // the ticked rows' file, once saved
    HWND owner_ = nullptr;
};

}  // namespace fw::ui
