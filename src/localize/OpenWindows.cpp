#include "localize/OpenWindows.h"

#include <algorithm>

namespace fw {

void OpenWindows::Open(ILanguageWindow& window) {
    if (!IsOpen(&window)) windows_.push_back(&window);
}

void OpenWindows::Close(const ILanguageWindow& window) {
    std::erase(windows_, &window);
}

bool OpenWindows::IsOpen(const ILanguageWindow* window) const {
    return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

void OpenWindows::ApplyLanguageToAll() const {
    // A copy: a window may open or close another.
    const std::vector<ILanguageWindow*> windows = windows_;
    for (ILanguageWindow* w : windows) {
        try {
            w->ApplyLanguage();
        } catch (...) {
            // The switch goes on with the next window.
        }
    }
}

}  // namespace fw
