#include "win32/Win32Collation.h"

#include <windows.h>

#include <climits>

namespace fw {
namespace {

int Length(TextView t) { return t.size() > INT_MAX ? INT_MAX : static_cast<int>(t.size()); }

}  // namespace

int Win32Collation::Compare(TextView a, TextView b) const {
    // Counted lengths: the views need not end in a NUL.
    const int r = CompareStringEx(LOCALE_NAME_USER_DEFAULT, NORM_IGNORECASE,
                                  reinterpret_cast<const wchar_t*>(a.data()), Length(a),
                                  reinterpret_cast<const wchar_t*>(b.data()), Length(b), nullptr, nullptr, 0);
    if (r == 0) return a < b ? -1 : (b < a ? 1 : 0);  // the call failed: code-unit order
    return r - CSTR_EQUAL;
}

}  // namespace fw
