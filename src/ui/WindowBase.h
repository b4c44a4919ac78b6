#pragma once
// What the program's windows share, one role to a file:
//   WindowBase.cpp       the class, the window procedure, the messages every
//                        window answers alike, and the barrier that keeps
//                        exceptions from crossing the message loop;
//   WindowControls.cpp   controls made from a window's layout table, option
//                        groups, and links drawn as links;
//   WindowMenu.cpp       the menu bar made from its table;
//   WindowLanguage.cpp   the language on the whole window: fonts, captions;
//   WindowKeys.cpp       the keyboard (shortcut keys, arrows between options,
//                        dialog keys, Enter) and the names screen readers read;
//   WindowPlacement.cpp  twips to pixels at the window's DPI, placing the
//                        controls, the resize rule's minimum;
//   WindowModal.cpp      the modal loop.
#include <windows.h>

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "localize/LanguageFonts.h"
#include "localize/OpenWindows.h"
#include "localize/StringTable.h"
#include "platform/MessageBoxes.h"
#include "ui/AccessibleNames.h"
#include "ui/WindowHandles.h"
#include "ui/layout/ControlTable.h"
#include "ui/layout/Twips.h"

namespace fw::ui {

// One control of a window's layout table, as the base needs it.
struct ControlDef {
    int index;  // its place in the table; its control id is the window's first id + index
    const char* name;
    layout::Kind kind;
    int parent;  // index of its frame, or layout::kNoParent
    uint32_t flags;
    int captionId;  // string id, or layout::kNoCaption
    int tab;        // place in the keyboard order
    int nameId;     // string id of its name for screen readers, or layout::kNoName
};

// The pixels per inch of a window: GetDpiForWindow where the system has it,
// the screen's LOGPIXELSY otherwise.
int DpiOfWindow(HWND hwnd);

class WindowBase : public ILanguageWindow {
public:
    // `languageId` gives the current language for the fonts; empty: the
    // default character set and UI face.
    WindowBase(HINSTANCE instance, IMessageBoxes& boxes, StringTable& strings,
               std::function<int32_t()> languageId = {})
        : instance_(instance), boxes_(boxes), strings_(strings), languageId_(std::move(languageId)) {}
    ~WindowBase() override;
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    HWND Hwnd() const { return hwnd_; }
    int Dpi() const { return dpi_; }
    HWND ControlAt(int index) const;
    int ControlIdOf(int index) const { return firstControlId_ + index; }

    // The current language on the whole window: the language's character
    // set and face on every control (the UI face kept when the language
    // names none), then the title, the captions of the control table and the
    // menu, then a repaint. Fonts are made again only when the language's
    // choice or the DPI changed, and the old ones released once no control
    // uses them. A window with texts of its own adds them. The controls'
    // names for screen readers follow the language too.
    void ApplyLanguage() override;

    // A message on its way to this window or one of its controls, before
    // dispatch: the shortcut keys (unless the focused control asks for the
    // key itself, as an open drop-down list does for Esc), the arrow keys
    // between options, then the dialog keys (Tab, access keys, Enter, Esc).
    // True when it was used. Every message loop that serves the window
    // calls it before TranslateMessage.
    bool TranslateKeys(MSG& msg);

    // The name a screen reader is given for a control, as last applied,
    // and whether the system's annotation service took it; null for a
    // control without one.
    struct AppliedName {
        Text text;
        bool taken = false;
    };
    const AppliedName* NameOf(int index) const;

protected:
    struct WindowArgs {
        const wchar_t* className;
        int iconId = 0;  // 0: the system's default icon
        DWORD style = WS_OVERLAPPEDWINDOW;
        DWORD exStyle = WS_EX_CONTROLPARENT;
        HWND owner = nullptr;
        const wchar_t* caption = L"";
        int background = COLOR_BTNFACE;  // system colour index of the class's background
    };
    // Registers the class on first use and creates the window hidden, at
    // the system's default position.
    bool CreateBaseWindow(const WindowArgs& args);

    // Controls from a layout table (any table whose rows have id, name, kind,
    // parent, flags, caption id, tab and name id): frames first so they lie
    // beneath their contents, then the rest in tab order, which is the
    // keyboard's. Option buttons in the same frame form one group: one tab
    // stop, the one that is on, and the arrow keys move between them.
    template <class Table>
    void CreateControls(const Table& table, int firstControlId) {
        std::vector<ControlDef> defs;
        for (const auto& c : table)
            defs.push_back({static_cast<int>(c.id), c.name, c.kind, c.parent, c.flags, c.captionId, c.tab, c.nameId});
        CreateControlsFrom(std::move(defs), firstControlId);
    }
    void SetControlText(int index, const Text& text) const;
    // A text of the string table in the current language.
    Text S(int id) const { return strings_.Load(id); }

    void CreateMenuBar(std::span<const layout::MenuSpec> menu);
    // The window's table of shortcut keys, which TranslateKeys hands on as
    // commands (WM_COMMAND with code 1) before the window procedure sees the
    // key.
    void CreateAccelerators(std::span<const layout::AcceleratorSpec> keys);

    // Moves every control to its place in twips within the client area.
    void PlaceControls(const std::function<TwipsRect(int index)>& placeOf) const;
    // Sets the window's outer size so that its client area has this size.
    void SizeClientTo(int widthTwips, int heightTwips) const;
    // WM_SIZE under a resize rule: `rule` gets the client size and whether
    // the window is minimized, and gives the least client size it allows; a
    // smaller window grows to that. False when minimized (nothing to place)
    // or when called from its own growing.
    bool FollowResizeRule(const std::function<WindowSize(WindowSize client, bool minimized)>& rule);
    // WM_GETMINMAXINFO: the smallest client size, as a window size.
    void LimitClientTo(MINMAXINFO& info, WindowSize least) const;
    // The modal display over `owner`: the owner disabled, the window shown
    // by `show`, messages pumped until the window is destroyed or `open`
    // turns false, then the owner enabled and active again. A quit request
    // is passed on to the main loop. `dialogKeys` says whether the keyboard
    // moves between the window's controls.
    struct ModalArgs {
        HWND owner;
        std::function<void()> show;
        std::function<bool()> open = [] { return true; };
        std::function<bool()> dialogKeys = [] { return true; };
    };
    void RunModal(const ModalArgs& args);
    // A tool window's modal life: shown in front with `focus` focused, and
    // closed with its owner enabled again.
    void RunModalFocused(HWND owner, HWND focus);
    void CloseModal(HWND owner);
    int Px(int twips) const { return TwipsToPixels(twips, dpi_); }
    int ToTwips(int pixels) const { return PixelsToTwips(pixels, dpi_); }
    // A place in twips as pixels at the window's DPI, edge by edge, so that
    // places that meet in twips meet in pixels.
    RECT PixelRect(const TwipsRect& r) const;

    // The layouts' own face and size at the window's DPI (the system's
    // message font for the rest), in the language's character set and face,
    // on every control (bold or underlined where its row asks).
    void ApplyFonts();
    void SetHourglass(bool on);
    // The hourglass for as long as it lives, taken back on any way out.
    class [[nodiscard]] HourglassScope {
    public:
        explicit HourglassScope(WindowBase& window) : window_(window) { window_.SetHourglass(true); }
        ~HourglassScope() { window_.SetHourglass(false); }
        HourglassScope(const HourglassScope&) = delete;
        HourglassScope& operator=(const HourglassScope&) = delete;

    private:
        WindowBase& window_;
    };
    // Turns this option button on and the others of its group off.
    void CheckOption(int index) const;
    bool IsOption(int index) const;

    // The window's own messages; what it leaves goes to DefaultHandling.
    virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) { return DefaultHandling(msg, wp, lp); }
    LRESULT DefaultHandling(UINT msg, WPARAM wp, LPARAM lp);
    // After the DPI changed (the font is already renewed): re-place controls.
    virtual void OnDpiChanged() {}

    HINSTANCE instance_;
    IMessageBoxes& boxes_;
    StringTable& strings_;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Guarded(UINT msg, WPARAM wp, LPARAM lp);
    Text Describe(UINT msg, WPARAM wp, LPARAM lp) const;
    void CreateControlsFrom(std::vector<ControlDef> defs, int firstControlId);
    const ControlDef* DefOfId(int controlId) const;
    const ControlDef* DefOfControl(HWND control) const;
    void SetFonts(int32_t languageId);
    void ApplyMenuCaptions();
    // The menu item's name for a command id; null when no item has it.
    const char* MenuItemName(int commandId) const;
    void ApplyNames();
    void ClearNames();
    bool MoveBetweenOptions(const MSG& msg);
    bool FocusedControlWantsKey(MSG& msg) const;
    // Enter's button: the focused push button or link, else the window's
    // default button; 0 for none.
    int DefaultButtonId() const;
    void DrawLink(const DRAWITEMSTRUCT& item) const;

    struct Fonts {
        UniqueFont regular, bold, underline;
        HFONT For(uint32_t flags) const;
    };
    struct MenuEntry {
        layout::MenuSpec spec;
        HMENU menu;  // the menu that holds the entry
        UINT item;   // its position (popups) or command id
    };

    HWND hwnd_ = nullptr;
    int dpi_ = 96;
    int firstControlId_ = 0;
    std::vector<ControlDef> defs_;
    std::vector<HWND> controls_;
    std::vector<MenuEntry> menu_;
    UniqueAccelerators accelerators_;
    AccessibleNames names_;
    std::vector<AppliedName> appliedNames_;  // by control index
    int background_ = COLOR_BTNFACE;
    std::function<int32_t()> languageId_;
    Fonts fonts_;
    LanguageFont language_;
    int fontDpi_ = 0;
    bool hourglass_ = false;
    bool inResize_ = false;
};

}  // namespace fw::ui
