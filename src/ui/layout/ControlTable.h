#pragma once
// What every window's layout table is made of: control kinds, their initial
// states, and menu entries. Each window describes itself with these as data;
// the Win32 window base creates the controls and menus from that data.
#include <cstdint>

#include "ui/layout/Twips.h"

namespace fw::layout {

enum class Kind { Frame, Button, Option, CheckBox, TextBox, DropDown, Label, Grid, Progress, Picture };

enum Flags : uint32_t {
    kNone = 0,
    kDisabled = 1u << 0,
    kHidden = 1u << 1,
    kReadOnly = 1u << 3,
    kRightAlign = 1u << 4,
    kGroupStart = 1u << 5,  // starts a keyboard group (and ends the one before)
    kSelected = 1u << 6,    // option button on at start
    kMaxLen15 = 1u << 7,
    kBold = 1u << 8,           // the window's font, bold
    kUnderline = 1u << 9,      // the window's font, underlined
    kClickable = 1u << 10,     // a label that reports clicks
    kDefaultButton = 1u << 11, // the button Enter presses
    kCueBanner = 1u << 12,     // a text box whose caption id is its cue banner, not its text
};

// The face and size every layout's twips were measured with; languages
// whose script it lacks swap the face only.
inline constexpr const wchar_t* kDesignFontFace = L"MS Sans Serif";
inline constexpr int kDesignFontCentiPoints = 825;

inline constexpr int kNoParent = -1;
inline constexpr int kNoCaption = -1;

// One row of a window's control table; Id is that window's own enum.
template <class Id>
struct ControlRow {
    Id id;
    const char* name;
    Kind kind;
    int parent;     // a frame's Id, or kNoParent for the window itself
    int captionId;  // string id, or kNoCaption
    TwipsRect rect;
    uint32_t flags;
};

// A menu bar as a list: a Popup entry opens a menu of the bar, and the Item
// and Separator entries after it belong to that menu.
enum class MenuKind { Popup, Item, Separator };

struct MenuSpec {
    int id;         // command id of an item; 0 for popups and separators
    const char* name;
    int captionId;  // string id, or kNoCaption
    MenuKind kind;
};

// The names a window's control table is written with, taken by its layout
// header with `using namespace layout::table;`.
namespace table {
using layout::Kind;
using enum Flags;
using layout::kNoCaption;
using layout::kNoParent;
}  // namespace table

}  // namespace fw::layout
