#pragma once
// Where a window opens: where it was left when that place is still on a
// screen, else centred on the screen nearest to it, each time at the DPI of
// the screen it opens on.
#include <optional>
#include <vector>

#include "platform/Text.h"

namespace fw {

// Virtual-screen pixels, right and bottom excluded.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const PixelRect&) const = default;
};

struct Monitor {
    PixelRect area;  // the whole screen
    PixelRect work;  // without the taskbar and docked bars
    int dpi = 96;
};

// The window's normal (restored) rectangle and the DPI it had there.
struct WindowPlace {
    PixelRect rect;
    int dpi = 96;
    bool maximized = false;
    bool operator==(const WindowPlace&) const = default;
};

// The title bar's height at 96 DPI, and how much of it must lie on a work
// area, across, for the window to be dragged back by it.
inline constexpr int kTitleBarHeight96 = 30;
inline constexpr int kTitleBarGrip96 = 64;

// The place to open at. `designed` is the window's size at 96 DPI for a
// first opening; `minimum` its smallest; `primary` indexes `monitors`.
// The saved place is kept when a grip of its title bar lies on a present
// work area (its size rescaled to that screen's DPI, clipped to the work
// area); else the window goes, rescaled and clipped, to the centre of the
// work area of the screen nearest to the saved place (or of the primary one).
WindowPlace PlaceWindow(const std::optional<WindowPlace>& saved, const std::vector<Monitor>& monitors, size_t primary,
                      int designedWidth96, int designedHeight96);

// The settings text of a placement, "left,top,right,bottom,dpi,maximized",
// and its reading; none for text that is not a sane placement.
Text WindowPlaceText(const WindowPlace& placement);
std::optional<WindowPlace> ReadWindowPlace(TextView text);

}  // namespace fw
