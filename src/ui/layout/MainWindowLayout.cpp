#include "ui/layout/MainWindowLayout.h"

#include <algorithm>

namespace fw::mainwin {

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
    select.height = H - 2155;

    p[frameProgress].width = select.width;
    p[ProgressBar].width = p[frameProgress].width - 120;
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

    p[myGrid].width = select.width - 120;
    p[myGrid].height = select.height - 3120;
    return {W, H};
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
