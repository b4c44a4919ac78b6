#pragma once
// A progress bar draws its fill up to a pixel column that follows from its
// value, its range and its width alone. A new value that leaves the column
// where it was shows nothing new: the bar need not be told, nor repainted,
// until the column moves.
#include <initializer_list>

namespace fw {

// The fill's column: (value - min) * width / (max - min), rounded to the
// nearest pixel as the common controls round it (MulDiv).
constexpr int ProgressColumn(int value, int min, int max, int width) {
    const long long span = static_cast<long long>(max) - min;
    if (span <= 0) return 0;
    const long long v = (static_cast<long long>(value) - min) * width;
    return static_cast<int>(v >= 0 ? (v + span / 2) / span : -((-v + span / 2) / span));
}

// Whether the bar, showing `shown`, would draw `next` differently. Both the
// client width and the width inside a one-pixel border are asked, so a
// bordered bar moves exactly when it would have; the range's ends are
// always shown, and so is anything in a range the column cannot follow.
constexpr bool ProgressFillMoves(int shown, int next, int min, int max, int clientWidth) {
    if (max <= min || next <= min || next >= max) return next != shown;
    for (int width : {clientWidth, clientWidth - 2})
        if (ProgressColumn(shown, min, max, width) != ProgressColumn(next, min, max, width)) return true;
    return false;
}

}  // namespace fw
