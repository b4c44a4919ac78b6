#pragma once
// The About window: the program's title, version and maker, and the language menu.
// Loaded on the first About command and kept when OK hides it; the title
// bar's close unloads it, and the next About command loads it afresh.
#include <windows.h>

#include <vector>

#include "localize/LanguageMenu.h"
#include "ui/WindowBase.h"
#include "ui/WindowHandles.h"
#include "ui/layout/AboutWindowLayout.h"

namespace fw::ui {

class AboutWindow : public WindowBase {
public:
    struct Services {
        StringTable& strings;
        IMessageBoxes& boxes;
        LanguageState& language;
        Languages& languages;
        OpenWindows& windows;
    };

    static constexpr wchar_t kClassName[] = L"FerrowindAbout";
    static constexpr int kFirstControlId = 3000;
    static constexpr int kFirstLanguageCommand = 3100;  // the language menu's item i: this + i

    AboutWindow(HINSTANCE instance, Services services);
    ~AboutWindow() override;

    bool IsLoaded() const { return Hwnd() != nullptr; }
    // The main window's About command: loads the window when it is not
    // loaded, then shows it modally over `owner` until it is hidden or
    // unloaded.
    void ShowFromCommand(HWND owner);
    // The load steps alone (creates the window hidden); false when the
    // window could not be made.
    bool Load(HWND owner);

    HMENU LanguageMenu() const { return languageList_.get(); }
    const std::vector<Text>& LanguageTags() const { return tags_; }

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnDpiChanged() override;
    void PlaceAndPicture();
    void BuildLanguageMenu();
    void ShowLanguageMenu();
    void OnLanguageItem(int index);
    void LoadStep(const std::function<void()>& step);
    // The language menu and the pictures, given back with the window.
    void ReleaseMenuAndPictures();

    Services services_;
    UniqueMenu languageList_;  // the language menu, a popup
    std::vector<Text> tags_;   // each item's tag, by index
    UniqueBitmap logos_[2];
    HWND owner_ = nullptr;
};

}  // namespace fw::ui
