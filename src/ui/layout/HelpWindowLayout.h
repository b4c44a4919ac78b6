#pragma once
// The help window as data: its design size, the browser control's place, and the
// resize rule that keeps the browser filling the window down to a minimum
// window size. All in twips.
#include <array>
#include <cstdint>

#include "localize/FerrowindResCONST.h"
#include "ui/layout/ControlTable.h"
#include "ui/layout/Twips.h"

namespace fw::helpwin {

inline constexpr WindowSize kDesignOuter{9405, 8040};
inline constexpr WindowSize kMinOuter{2500, 2400};
inline constexpr TwipsRect kDesignBrowser{120, 180, 9015, 7635};

// The rule is written for the outer size; as for the main window, the outer
// size is the client size plus fixed allowances, so the rule places the
// browser the same way whatever the frame's theme. With these the browser
// keeps equal margins left and right and reaches the client's bottom edge.
inline constexpr int kOuterAllowanceWidth = 0;
inline constexpr int kOuterAllowanceHeight = 399;

inline constexpr WindowSize OuterFromClient(WindowSize client) {
    return {client.width + kOuterAllowanceWidth, client.height + kOuterAllowanceHeight};
}
inline constexpr WindowSize ClientFromOuter(WindowSize outer) {
    return {outer.width - kOuterAllowanceWidth, outer.height - kOuterAllowanceHeight};
}

struct Placement {
    WindowSize outer;  // the corrected window size
    TwipsRect browser;
};

// The Resize event: a minimized window keeps its browser where it is;
// otherwise the window is at least 2500 x 2400 and the browser lies at
// (100, 1), 200 narrower and 400 shorter than the window.
Placement ApplyResize(WindowSize outer, bool minimized, TwipsRect browser);

// Shown instead of the browser when it cannot be created: what happened, in
// plain words, and a button that opens the page in the default browser, both
// in the current language.
enum Id : int { lblNoViewer, cmdOpenInBrowser, kControlCount };

// Placed by FallbackPlace, not by a rectangle of their own.
struct ControlSpec {
    Id id;
    const char* name;
    layout::Kind kind;
    int parent;
    int captionId;
    uint32_t flags;
    int tab = 0;
    int nameId = layout::kNoName;
};

inline constexpr std::array<ControlSpec, kControlCount> kFallbackControls = {{
    {lblNoViewer, "lblNoViewer", layout::Kind::Label, layout::kNoParent, IDS_HELP_NO_VIEWER, layout::kHidden, 10},
    {cmdOpenInBrowser, "cmdOpenInBrowser", layout::Kind::Button, layout::kNoParent, IDS_HELP_OPEN_IN_BROWSER,
     layout::kHidden, 20},
}};

// The fallback's controls, in the browser's place.
TwipsRect FallbackPlace(Id id, TwipsRect browser);

}  // namespace fw::helpwin
