#pragma once
// frmMain: creates its controls from the layout table, shows the selection
// lists and the grid models, applies the resize rules and forwards commands.
#include <windows.h>

#include <array>
#include <functional>

#include "core/Startup.h"
#include "ui/Controls.h"
#include "ui/layout/MainWindowLayout.h"

namespace fw::ui {

class MainWindow : public IStartupHost {
public:
    struct Services {
        StringTable& strings;
        SelectionLists& lists;
        GridModel& grid;
        std::function<void()> initializeLanguages;  // language discovery
        std::function<void()> launchUpdateScript;   // start-up hook
        std::function<void()> exit;                 // cmdExit: ShutDown
    };

    MainWindow(HINSTANCE instance, Services services);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Creates the window hidden, at the system's default position.
    bool Create();
    HWND Hwnd() const { return hwnd_; }

    // IStartupHost
    void InitalizeLanguages() override;
    void frmMain_Auto_Init() override;
    void ShowMainWindow() override;
    void LaunchUpdateScript() override;

    HWND ControlHwnd(mainwin::Id id) const { return controls_[id]; }

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

    void CreateControls();
    void CreateMenuBar();
    void ApplyFonts();
    void PlaceControls();
    void OnSize();
    void OnCommand(int id, int code);
    LRESULT OnNotify(const NMHDR& hdr);
    void OnGetDispInfo(NMLVDISPINFOW& info);
    void ShowLists();
    void ShowGrid();
    Text S(int id) const;

    HINSTANCE instance_;
    Services services_;
    HWND hwnd_ = nullptr;
    HMENU helpMenu_ = nullptr;
    HFONT font_ = nullptr;
    int dpi_ = 96;
    std::array<HWND, mainwin::kControlCount> controls_{};
    mainwin::Placement places_ = mainwin::DesignPlacement();
    bool inResize_ = false;
};

}  // namespace fw::ui
