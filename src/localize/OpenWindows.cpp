#include "localize/OpenWindows.h"

#include <algorithm>
#include <limits>

namespace fw {
namespace {

template <class F>
void IgnoringFailure(const F& f) {
    try {
        f();
    } catch (...) {
        // The switch goes on with the next step or window.
    }
}

}  // namespace

void OpenWindows::Open(Window window) {
    Close(window.name);
    windows_.push_back(std::move(window));
}

void OpenWindows::Close(TextView name) {
    std::erase_if(windows_, [&](const Window& w) { return w.name == name; });
}

bool OpenWindows::IsOpen(TextView name) const {
    return std::any_of(windows_.begin(), windows_.end(), [&](const Window& w) { return w.name == name; });
}

std::vector<Text> OpenWindows::Names() const {
    std::vector<Text> names;
    for (const Window& w : windows_) names.push_back(w.name);
    return names;
}

void OpenWindows::AddInitialiser(Text name, std::function<void()> initialiser) {
    initialisers_[std::move(name)] = std::move(initialiser);
}

bool OpenWindows::CallByName(TextView name) const {
    const auto it = initialisers_.find(name);
    if (it == initialisers_.end() || !it->second) return false;
    it->second();
    return true;
}

void OpenWindows::SetFormFontsOfAll() const {
    // A copy: a callback may open or close a window.
    const std::vector<Window> windows = windows_;
    for (const Window& w : windows)
        if (w.setFormFonts) IgnoringFailure(w.setFormFonts);
}

void OpenWindows::ReapplyLanguage() const {
    const std::vector<Window> windows = windows_;
    for (const Window& w : windows) {
        if (w.setFormFonts) IgnoringFailure(w.setFormFonts);
        IgnoringFailure([&] { CallByName(w.name + u"_Auto_Init"); });
        if (w.refresh) IgnoringFailure(w.refresh);
    }
}

int32_t LanguageIdFromTag(TextView tag) {
    size_t i = 0;
    while (i < tag.size() && tag[i] == u' ') ++i;
    int64_t value = 0;
    for (; i < tag.size() && tag[i] >= u'0' && tag[i] <= u'9'; ++i) {
        value = value * 10 + (tag[i] - u'0');
        if (value > std::numeric_limits<int32_t>::max()) return 0;  // no identifier is that wide
    }
    return static_cast<int32_t>(value);
}

}  // namespace fw
