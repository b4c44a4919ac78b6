#pragma once
// What every window's layout table is made of: control kinds, their initial
// states, their keyboard order and screen-reader names, menu entries and
// shortcut keys. Each window describes itself with these as data; the Win32
// window base creates the controls, menus and keys from that data, and the
// tests check every window in every language against the same rows.
#include <cstdint>

#include "ui/layout/Twips.h"

namespace fw::layout {

// Link: a button drawn as a hyperlink (the system's link colour, underlined,
// a focus rectangle), so it takes the focus, Enter and Space like a button.
enum class Kind { Frame, Button, Option, CheckBox, TextBox, DropDown, Label, Grid, Progress, Picture, Link };

enum Flags : uint32_t {
    kNone = 0,
    kDisabled = 1u << 0,
    kHidden = 1u << 1,
    kReadOnly = 1u << 3,
    kRightAlign = 1u << 4,
    kSelected = 1u << 6,    // option button on at start
    kMaxLen15 = 1u << 7,
    kBold = 1u << 8,           // the window's font, bold
    kUnderline = 1u << 9,      // the window's font, underlined
    kDefaultButton = 1u << 11, // the button Enter presses
    // A label for the control after it in tab order: its access key moves
    // the focus there.
    kLabelsNext = 1u << 12,
    kCueBanner = 1u << 13,     // a text box whose caption id is its cue banner, not its text
};

// The face and size every layout's twips were measured with; languages
// whose script it lacks swap the face only.
inline constexpr const wchar_t* kDesignFontFace = L"MS Sans Serif";
inline constexpr int kDesignFontCentiPoints = 825;

inline constexpr int kNoParent = -1;
inline constexpr int kNoCaption = -1;
inline constexpr int kNoName = -1;

// One row of a window's control table; Id is that window's own enum.
// `tab` places the control in the keyboard order (ascending; numbered in
// tens so that a control can go between two), which follows the screen top
// to bottom and left to right. `nameId` is what a screen reader calls an
// input control that no label names.
template <class Id>
struct ControlRow {
    Id id;
    const char* name;
    Kind kind;
    int parent;     // a frame's Id, or kNoParent for the window itself
    int captionId;  // string id, or kNoCaption
    TwipsRect rect;
    uint32_t flags;
    int tab = 0;
    int nameId = kNoName;  // string id
};

// Controls the keyboard reaches (Tab, an access key, arrows between options).
constexpr bool TakesFocus(Kind kind) {
    return kind == Kind::Button || kind == Kind::Option || kind == Kind::CheckBox || kind == Kind::TextBox ||
           kind == Kind::DropDown || kind == Kind::Grid || kind == Kind::Link;
}

// Controls a screen reader can only name from the table: they show no
// caption of their own.
constexpr bool NeedsName(Kind kind) {
    return kind == Kind::TextBox || kind == Kind::DropDown || kind == Kind::Grid || kind == Kind::Progress;
}

// Whose caption carries an access key: every captioned button, option,
// check box and link, and the labels of the control after them. Enter
// presses the default button, which keeps no key of its own.
constexpr bool NeedsAccessKey(Kind kind, int captionId, uint32_t flags) {
    if (captionId == kNoCaption || (flags & kDefaultButton)) return false;
    return kind == Kind::Button || kind == Kind::Option || kind == Kind::CheckBox || kind == Kind::Link ||
           (kind == Kind::Label && (flags & kLabelsNext));
}

// A menu bar as a list: a Popup entry opens a menu of the bar, and the Item
// and Separator entries after it belong to that menu.
enum class MenuKind { Popup, Item, Separator };

struct MenuSpec {
    int id;         // command id of an item; 0 for popups and separators
    const char* name;
    int captionId;  // string id, or kNoCaption
    MenuKind kind;
};

// A shortcut key, handled before the message reaches any control: the
// window gets `command` as if its menu item had been chosen. Keys are the
// platform's virtual-key codes (letters and digits their upper-case
// character).
enum KeyModifiers : uint8_t { kNoModifier = 0, kCtrl = 1, kShift = 2, kAlt = 4 };
inline constexpr int kKeyF1 = 0x70;
inline constexpr int kKeyEscape = 0x1B;

struct AcceleratorSpec {
    int key;
    uint8_t modifiers;
    int command;
    const char* name;  // what the help page calls it: "F1", "Ctrl+F"
};

// The names a window's control table is written with, taken by its layout
// header with `using namespace layout::table;`.
namespace table {
using layout::Kind;
using enum Flags;
using layout::kNoCaption;
using layout::kNoName;
using layout::kNoParent;
}  // namespace table

}  // namespace fw::layout
