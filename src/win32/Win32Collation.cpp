#include "win32/Win32Collation.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace fw {
namespace {

constexpr DWORD kIgnoreCase = NORM_IGNORECASE;

int Length(TextView t) { return t.size() > INT_MAX ? INT_MAX : static_cast<int>(t.size()); }
const wchar_t* Wide(TextView t) { return reinterpret_cast<const wchar_t*>(t.data()); }

// One call into the locale: the key's length in bytes, 0 when it failed or
// did not fit in `room`.
int MapSortKey(TextView text, uint8_t* out, int room) {
    // The call takes no empty source; the empty text's key is the one of
    // an empty NUL-terminated string.
    const bool empty = text.empty();
    return LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | kIgnoreCase,
                         empty ? L"" : Wide(text), empty ? -1 : Length(text),
                         reinterpret_cast<wchar_t*>(out), room, nullptr, nullptr, 0);
}

}  // namespace

int Win32Collation::Compare(TextView a, TextView b) const {
    // Counted lengths: the views need not end in a NUL.
    const int r = CompareStringEx(LOCALE_NAME_USER_DEFAULT, kIgnoreCase, Wide(a), Length(a),
                                  Wide(b), Length(b), nullptr, nullptr, 0);
    if (r == 0) return a < b ? -1 : (b < a ? 1 : 0);  // the call failed: code-unit order
    return r - CSTR_EQUAL;
}

void Win32Collation::AppendSortKey(TextView text, std::vector<uint8_t>& key) const {
    // Most keys fit in a small buffer: one call, without a measuring call.
    uint8_t local[512];
    int n = MapSortKey(text, local, static_cast<int>(sizeof local));
    if (n > 0) {
        key.insert(key.end(), local, local + n);
        return;
    }
    if (GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        const size_t at = key.size();
        const int room = MapSortKey(text, nullptr, 0);
        if (room > 0) {
            key.resize(at + static_cast<size_t>(room));
            n = MapSortKey(text, key.data() + at, room);
        }
        key.resize(at + static_cast<size_t>(std::max(n, 0)));
        if (n > 0) return;
    }
    // The call failed: code-unit order, as Compare falls back to.
    for (char16_t c : text) {
        key.push_back(static_cast<uint8_t>(c >> 8));
        key.push_back(static_cast<uint8_t>(c & 0xFF));
    }
}

}  // namespace fw
