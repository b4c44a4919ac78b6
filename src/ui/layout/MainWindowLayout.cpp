#include "ui/layout/MainWindowLayout.h"

#include <algorithm>

namespace fw::mainwin {
namespace {

// Between the selection frame's bottom edge and the status line; the line
// then ends before the progress frame, 225 twips below that edge.
constexpr int kStatusGap = 8;
// The filter row's share of the grid's designed place.
constexpr int kFilterRowHeight = 360;

}  // namespace

Placement DesignPlacement() {
    Placement p{};
    for (const auto& c : kControls) p[c.id] = c.rect;
    return p;
}

WindowSize ApplyResize(Placement& p, WindowSize outer, bool minimized) {
    if (minimized) return outer;
    const int W = std::max(outer.width, kMinWidth);
    const int H = std::max(outer.height, kMinHeight);

    auto& select = p[frameSelectSubscribers];
    select.width = W - 105;
    select.height = H - 2155 - kStatusRowHeight;

    p[frameProgress].width = select.width;
    p[progressBar].width = p[frameProgress].width - 120;
    p[frameProgress].top = select.top + select.height + 225;

    p[cmdUnselectAll].top = select.height - p[cmdUnselectAll].height - 50;
    p[cmdSelectAll].top = p[cmdUnselectAll].top;

    p[lblTotalGridRows].top = p[cmdSelectAll].top + 100;
    p[txtUsersInGrid].top = p[cmdSelectAll].top + 50;

    p[cmdLogOutUsers].top = H - 1230;
    p[cmdResyncSubscribers].top = p[cmdLogOutUsers].top;
    p[cmdExit].top = p[cmdLogOutUsers].top;
    p[cmdExit].left = W - 1410;

    p[chkForceLampOff].top = p[cmdExit].top + 50;

    p[gridSubscribers].width = select.width - 120;
    // The designed rule (frame height - 3120) less the filter row above the grid.
    p[gridSubscribers].height = select.height - 3120 - kFilterRowHeight;

    // The added controls follow their neighbours: Select Failed and Details
    // on the row of Select All, Stop at the progress frame's right edge, the
    // CSV status line just under the selection frame.
    p[cmdSelectFailed].top = p[cmdSelectAll].top;
    p[cmdCsvDetails].top = p[cmdSelectAll].top;
    p[cmdStop].left = p[frameProgress].width - 60 - p[cmdStop].width;
    p[lblCsvStatus].top = select.top + select.height + kStatusGap;
    p[lblCsvStatus].width = select.width - 120;
    // The counts end where the grid ends.
    p[lblCounts].width = p[gridSubscribers].left + p[gridSubscribers].width - p[lblCounts].left;
    p[lblStatus].width = p[progressBar].width;
    return {W, H};
}

TwipsRect ProgressBarBesideStop(const Placement& p) {
    TwipsRect bar = p[progressBar];
    bar.width = std::max(0, p[cmdStop].left - 60 - bar.left);
    return bar;
}

TwipsRect ClientRect(const Placement& p, Id id) {
    TwipsRect r = p[id];
    const int parent = kControls[id].parent;
    if (parent != kNoParent) {
        r.left += p[parent].left;
        r.top += p[parent].top;
    }
    return r;
}

}  // namespace fw::mainwin
