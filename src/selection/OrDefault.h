#pragma once
// A directory call that fails never stops the selection code: the value it
// should have produced keeps its reset value (none, empty, a stated default).
#include <exception>

namespace fw {

template <class T, class F>
T OrDefault(F f, T fallback) {
    try {
        return f();
    } catch (const std::exception&) {
        return fallback;
    }
}

}  // namespace fw
