#pragma once
// Window and control places are designed in twips (1/1440 inch); pixels
// follow from the window's DPI, in this one place.

namespace fw {

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipsRect&) const = default;
};

// A window's size, outer or client as the name using it says.
struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

inline constexpr int kTwipsPerInch = 1440;

// Rounds to the nearest pixel.
constexpr int TwipsToPixels(int twips, int dpi) {
    const long long v = static_cast<long long>(twips) * dpi;
    return static_cast<int>(v >= 0 ? (v + kTwipsPerInch / 2) / kTwipsPerInch : -((-v + kTwipsPerInch / 2) / kTwipsPerInch));
}

constexpr int PixelsToTwips(int pixels, int dpi) {
    const long long v = static_cast<long long>(pixels) * kTwipsPerInch;
    return dpi > 0 ? static_cast<int>((v + dpi / 2) / dpi) : 0;
}

}  // namespace fw
