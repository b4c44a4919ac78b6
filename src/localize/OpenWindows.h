#pragma once
// The program's open windows, which the language switch brings up to date.
#include <vector>

namespace fw {

// A window as the language switch sees it.
class ILanguageWindow {
public:
    virtual ~ILanguageWindow() = default;
    // Fonts, captions and menus in the current language, then a repaint.
    virtual void ApplyLanguage() = 0;
};

class OpenWindows {
public:
    // A window is open from its load to its unload; opening it again keeps
    // one entry.
    void Open(ILanguageWindow& window);
    // Takes its entry out; a window not open is no failure.
    void Close(const ILanguageWindow& window);
    // By address: a window already gone is not open.
    bool IsOpen(const ILanguageWindow* window) const;

    // ApplyLanguage on every open window, in the order they opened; one
    // window's failure does not stop the others.
    void ApplyLanguageToAll() const;

private:
    std::vector<ILanguageWindow*> windows_;
};

}  // namespace fw
