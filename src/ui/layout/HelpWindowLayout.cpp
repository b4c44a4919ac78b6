/*
 * Computes in twips where the help window's browser goes, or the message and button that stand in
 * its place.
 */
#include "ui/layout/HelpWindowLayout.h"

#include <algorithm>

namespace fw::helpwin {

Placement ApplyResize(WindowSize outer, bool minimized, TwipsRect browser) {
    if (minimized) return {outer, browser};
    const WindowSize w{std::max(outer.width, kMinOuter.width), std::max(outer.height, kMinOuter.height)};
    // At the 2500 x 2400 minimum the browser gets 2300 x 2000, so both sizes stay positive.
    return {w, TwipsRect{100, 1, w.width - 200, w.height - 400}};
}

TwipsRect FallbackPlace(Id id, TwipsRect browser) {
    const TwipsRect text{browser.left + 120, browser.top + 240, std::max(browser.width - 240, 0), 1200};
    if (id == lblNoViewer) return text;
    return {text.left, text.top + text.height + 120, 2700, 375};
}

}  // namespace fw::helpwin
