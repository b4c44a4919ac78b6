/*
 * Chooses a window's opening rectangle and turns a placement into settings text and back.
 * PlaceWindow first checks the saved place with Sane, then looks for a monitor where its title bar
 * can be gripped, and failing that centres the window on the nearest or the primary monitor. Sizes
 * are rescaled from the saved DPI to that of the chosen monitor. ReadWindowPlace applies the same
 * Sane check, so both routes accept the same range of values.
 */
#include "ui/layout/WindowPlacement.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace fw {
namespace {

// Half the divisor is added to round to the nearest pixel, which holds for values of 0 and up: 801
// from 96 to 144 DPI is (115344 + 48) / 96 = 1202. The product is 64-bit so that it cannot
// overflow.
int Scaled(int value, int toDpi, int fromDpi) {
    return static_cast<int>((static_cast<int64_t>(value) * toDpi + fromDpi / 2) / fromDpi);
}

int Overlap(int a0, int a1, int b0, int b1) { return std::max(0, std::min(a1, b1) - std::max(a0, b0)); }

// Distance from a point to a rectangle, squared; 0 inside.
int64_t DistanceSquared(const PixelRect& r, int x, int y) {
    // The right edge is excluded, so a point at x == r.right is already 1 away.
    const int64_t dx = x < r.left ? r.left - x : (x >= r.right ? x - r.right + 1 : 0);
    const int64_t dy = y < r.top ? r.top - y : (y >= r.bottom ? y - r.bottom + 1 : 0);
    return dx * dx + dy * dy;
}

// The saved rectangle at a monitor's DPI, from the same top left corner,
// no bigger than its work area.
PixelRect RescaledFor(const WindowPlace& saved, const Monitor& m) {
    // Only the size is clipped; the corner stays, so the result may still reach past the work
    // area.
    const int width = std::min(Scaled(saved.rect.Width(), m.dpi, saved.dpi), m.work.Width());
    const int height = std::min(Scaled(saved.rect.Height(), m.dpi, saved.dpi), m.work.Height());
    return {saved.rect.left, saved.rect.top, saved.rect.left + width, saved.rect.top + height};
}

// The monitor on whose work area the title bar, at that monitor's DPI,
// gives the widest grip, if one gives enough.
std::optional<size_t> MonitorHoldingTitleBar(const WindowPlace& saved, const std::vector<Monitor>& monitors) {
    std::optional<size_t> best;
    int bestGrip = 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const Monitor& m = monitors[i];
        const PixelRect r = RescaledFor(saved, m);
        const PixelRect& w = m.work;
        // The whole bar's height on the work area, and a grip of it across.
        if (r.top < w.top || r.top + Scaled(kTitleBarHeight96, m.dpi, 96) > w.bottom) continue;
        const int grip = Overlap(r.left, r.right, w.left, w.right);
        // The grip grows with the DPI: 64 pixels at 96, 96 at 144. Of equal grips the first
        // monitor's is kept.
        if (grip >= Scaled(kTitleBarGrip96, m.dpi, 96) && grip > bestGrip) {
            best = i;
            bestGrip = grip;
        }
    }
    return best;
}

// Measures from the rectangle's centre to each whole screen, not its work area. The list must not
// be empty, as index 0 is the starting answer; ties keep the lower index.
size_t NearestMonitor(const PixelRect& r, const std::vector<Monitor>& monitors) {
    const int x = r.left + r.Width() / 2, y = r.top + r.Height() / 2;
    size_t best = 0;
    for (size_t i = 1; i < monitors.size(); ++i)
        if (DistanceSquared(monitors[i].area, x, y) < DistanceSquared(monitors[best].area, x, y)) best = i;
    return best;
}

// The DPI bound keeps Scaled from dividing by zero, and the others keep sizes and corners small
// enough for int arithmetic.
bool Sane(const WindowPlace& p) {
    return p.dpi >= 48 && p.dpi <= 960 && p.rect.Width() > 0 && p.rect.Height() > 0 && p.rect.Width() < 100'000 &&
           p.rect.Height() < 100'000 && p.rect.left > -1'000'000 && p.rect.left < 1'000'000 &&
           p.rect.top > -1'000'000 && p.rect.top < 1'000'000;
}

}  // namespace

WindowPlace PlaceWindow(const std::optional<WindowPlace>& saved, const std::vector<Monitor>& monitors, size_t primary,
                      int designedWidth96, int designedHeight96) {
    // With no monitor to fit to, a usable saved place is returned unchanged.
    if (monitors.empty()) return saved && Sane(*saved) ? *saved : WindowPlace{{0, 0, designedWidth96, designedHeight96}};
    if (primary >= monitors.size()) primary = 0;
    const bool usable = saved && Sane(*saved);
    if (usable) {
        if (std::optional<size_t> at = MonitorHoldingTitleBar(*saved, monitors)) {
            return {RescaledFor(*saved, monitors[*at]), monitors[*at].dpi, saved->maximized};
        }
    }
    const Monitor& m = usable ? monitors[NearestMonitor(saved->rect, monitors)] : monitors[primary];
    const int width = std::min(usable ? Scaled(saved->rect.Width(), m.dpi, saved->dpi) : Scaled(designedWidth96, m.dpi, 96),
                               m.work.Width());
    const int height =
        std::min(usable ? Scaled(saved->rect.Height(), m.dpi, saved->dpi) : Scaled(designedHeight96, m.dpi, 96),
                 m.work.Height());
    // The width was clipped to the work area, so the remainder is never negative: 1200 in 1920
    // gives 360 on each side.
    const int left = m.work.left + (m.work.Width() - width) / 2;
    const int top = m.work.top + (m.work.Height() - height) / 2;
    return {{left, top, left + width, top + height}, m.dpi, usable && saved->maximized};
}

Text WindowPlaceText(const WindowPlace& p) {
    return ToDecimal(p.rect.left) + u"," + ToDecimal(p.rect.top) + u"," + ToDecimal(p.rect.right) + u"," +
           ToDecimal(p.rect.bottom) + u"," + ToDecimal(p.dpi) + u"," + (p.maximized ? u"1" : u"0");
}

std::optional<WindowPlace> ReadWindowPlace(TextView text) {
    int values[6] = {};
    size_t at = 0;
    // At most nine digits are read per number, so the right - left that Sane computes fits an int.
    // A tenth digit then fails the comma or end check.
    for (int& value : values) {
        bool negative = at < text.size() && text[at] == u'-';
        if (negative) ++at;
        const size_t start = at;
        int64_t v = 0;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9' && at - start < 9) v = v * 10 + (text[at++] - u'0');
        // No digit was read: an empty field or a lone minus.
        if (at == start) return std::nullopt;
        value = static_cast<int>(negative ? -v : v);
        if (&value != &values[5]) {
            if (at >= text.size() || text[at] != u',') return std::nullopt;
            ++at;
        }
    }
    if (at != text.size() || values[5] < 0 || values[5] > 1) return std::nullopt;
    const WindowPlace p{{values[0], values[1], values[2], values[3]}, values[4], values[5] == 1};
    if (!Sane(p)) return std::nullopt;
    return p;
}

}  // namespace fw
