#pragma once
// The program's open windows and the windows' initialisers by name. Win32
// has no call by name, so the language switch reaches every open window
// through this registry: its fonts, its <name>_Auto_Init and a repaint.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/Text.h"

namespace fw {

class OpenWindows {
public:
    struct Window {
        Text name;                          // "frmMain", "frmAbout", ...
        std::function<void()> setFormFonts = {};
        std::function<void()> refresh = {};  // repaint every control
    };

    // A window is open from its load to its unload; opening a name again
    // replaces the entry.
    void Open(Window window);
    void Close(TextView name);
    bool IsOpen(TextView name) const;
    std::vector<Text> Names() const;

    void AddInitialiser(Text name, std::function<void()> initialiser);
    // Calls the initialiser of that name; false when there is none.
    bool CallByName(TextView name) const;

    // SetFormFonts on every open window; one window's failure does not stop
    // the others.
    void SetFormFontsOfAll() const;
    // For every open window: its fonts, its initialiser "<name>_Auto_Init"
    // (skipped when it has none), and a repaint; every failure ignored.
    void ReapplyLanguage() const;

private:
    std::vector<Window> windows_;
    std::map<Text, std::function<void()>, std::less<>> initialisers_;
};

// The numeric value of a language menu item's tag: leading blanks skipped,
// then the decimal digits; 0 for a tag without digits.
int32_t LanguageIdFromTag(TextView tag);

}  // namespace fw
