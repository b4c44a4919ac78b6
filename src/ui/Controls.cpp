/*
 * Holds the control wrappers' members that need a buffer or a structure for their Win32 call.
 */
#include "ui/Controls.h"

namespace fw::ui {

Text Control::GetText() const {
    const int n = GetWindowTextLengthW(hwnd_);
    std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
    // The reported length can exceed the real one, so the text is cut to the count actually
    // copied. The extra character in the buffer is for the terminating null.
    const int got = GetWindowTextW(hwnd_, buf.data(), n + 1);
    return Text(reinterpret_cast<const char16_t*>(buf.data()), static_cast<size_t>(got > 0 ? got : 0));
}

Text ComboBox::ItemText(int index) const {
    const int n = ComboBox_GetLBTextLen(hwnd_, index);
    // An index that does not exist gives CB_ERR, which is -1, and so an empty text.
    if (n <= 0) return Text();
    std::wstring buf(static_cast<size_t>(n) + 1, L'\0');
    ComboBox_GetLBText(hwnd_, index, buf.data());
    return Text(reinterpret_cast<const char16_t*>(buf.data()), static_cast<size_t>(n));
}

void ListView::InsertColumn(int index, const Text& title, int widthPx) const {
    // LVCOLUMNW wants a non-const pointer, so it gets a local copy that outlives the call.
    Text copy = title;
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    col.pszText = reinterpret_cast<wchar_t*>(copy.data());
    col.cx = widthPx;
    col.iSubItem = index;
    ListView_InsertColumn(hwnd_, index, &col);
}

void ListView::SetColumnTitle(int index, const Text& title) const {
    Text copy = title;
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT;
    col.pszText = reinterpret_cast<wchar_t*>(copy.data());
    ListView_SetColumn(hwnd_, index, &col);
}

void ListView::SetSortArrow(int index, int arrow) const {
    const HWND header = ListView_GetHeader(hwnd_);
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    // The format is read first so that its other bits, such as the alignment, survive; an `arrow`
    // of 0 just clears both arrows.
    if (!Header_GetItem(header, index, &item)) return;
    item.fmt = (item.fmt & ~(HDF_SORTUP | HDF_SORTDOWN)) | arrow;
    Header_SetItem(header, index, &item);
}

}  // namespace fw::ui
