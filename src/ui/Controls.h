/*
 * Gives window code typed access to standard controls through small objects made on the spot
 * around an HWND. Their members pass straight on to messages and Win32 calls, so text, selection
 * and check marks stay in the control, and two wrappers around one handle act on the same thing.
 * Copying or dropping a wrapper does nothing to the control.
 */
#pragma once
// Thin wrappers over control HWNDs that the window owns; one-line members
// over the CommCtrl macros. They hold no state of their own.
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <span>
#include <string>

#include "platform/Text.h"

namespace fw::ui {

// The pointer is good only while `t` lives unchanged; for a temporary that is the end of the full
// expression, so do not store it. The cast relies on wchar_t having 16 bits on Windows.
inline const wchar_t* W(const Text& t) { return reinterpret_cast<const wchar_t*>(t.c_str()); }

class Control {
public:
    Control() = default;
    explicit Control(HWND hwnd) : hwnd_(hwnd) {}
    HWND Hwnd() const { return hwnd_; }
    void SetText(const Text& t) const { SetWindowTextW(hwnd_, W(t)); }
    Text GetText() const;
    void Enable(bool on) const { EnableWindow(hwnd_, on ? TRUE : FALSE); }
    bool IsEnabled() const { return IsWindowEnabled(hwnd_) != FALSE; }
    void Show(bool on) const { ShowWindow(hwnd_, on ? SW_SHOW : SW_HIDE); }
    void Focus() const { SetFocus(hwnd_); }
    // MoveWindow takes a width and height, not a right and bottom edge: {10, 20, 110, 50} becomes
    // 100 by 30 at (10, 20).
    void Move(const RECT& r) const {
        MoveWindow(hwnd_, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
    void SetFont(HFONT font) const { SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }
    // While drawing is off, changes to the control are not painted; after turning it on again,
    // call Invalidate to show them.
    void SetRedraw(bool on) const { SendMessageW(hwnd_, WM_SETREDRAW, on ? TRUE : FALSE, 0); }
    void Invalidate() const { InvalidateRect(hwnd_, nullptr, TRUE); }

protected:
    HWND hwnd_ = nullptr;
};

class Edit : public Control {
public:
    using Control::Control;
    // The grey hint an empty box shows, also while it has the focus.
    void SetCueBanner(const Text& t) const { SendMessageW(hwnd_, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(W(t))); }
    // To an edit control, the range from 0 to -1 means the whole text.
    void SelectAll() const { Edit_SetSel(hwnd_, 0, -1); }
};

class Button : public Control {
public:
    using Control::Control;
    // The indeterminate state of a three-state box counts as not checked.
    bool IsChecked() const { return Button_GetCheck(hwnd_) == BST_CHECKED; }
    void SetChecked(bool on) const { Button_SetCheck(hwnd_, on ? BST_CHECKED : BST_UNCHECKED); }
};

class ComboBox : public Control {
public:
    using Control::Control;
    void Clear() const { ComboBox_ResetContent(hwnd_); }
    // Returns the new entry's index, which in a sorted box need not be the last, or a negative
    // value on failure.
    int Add(const Text& t) const { return ComboBox_AddString(hwnd_, W(t)); }
    int Count() const { return ComboBox_GetCount(hwnd_); }
    // -1 when no entry is selected.
    int Selected() const { return ComboBox_GetCurSel(hwnd_); }
    // An index of -1 clears the selection. The parent gets no CBN_SELCHANGE for this, so callers
    // must do any follow-up themselves.
    void Select(int index) const { ComboBox_SetCurSel(hwnd_, index); }
    Text ItemText(int index) const;
};

class ProgressBar : public Control {
public:
    using Control::Control;
    void SetRange(int min, int max) const { SendMessageW(hwnd_, PBM_SETRANGE32, min, max); }
    void SetPos(int pos) const { SendMessageW(hwnd_, PBM_SETPOS, pos, 0); }
    int Pos() const { return static_cast<int>(SendMessageW(hwnd_, PBM_GETPOS, 0, 0)); }
};

class ListView : public Control {
public:
    using Control::Control;
    // Replaces the whole set of extended styles: one that is missing from `style` is turned off.
    void SetExtendedStyle(DWORD style) const { ListView_SetExtendedListViewStyle(hwnd_, style); }
    // For the state bits in the mask, the list asks its parent instead of storing them.
    void SetCallbackMask(UINT mask) const { ListView_SetCallbackMask(hwnd_, mask); }
    int FocusedItem() const { return ListView_GetNextItem(hwnd_, -1, LVNI_FOCUSED); }
    // Item and column under a point of the client area (iItem -1: none).
    LVHITTESTINFO HitTest(POINT p) const {
        LVHITTESTINFO hit{};
        hit.pt = p;
        ListView_SubItemHitTest(hwnd_, &hit);
        return hit;
    }
    // LVSICF_NOSCROLL keeps the scroll position when the count changes.
    void SetItemCount(int n) const { ListView_SetItemCountEx(hwnd_, n, LVSICF_NOSCROLL); }
    int ItemCount() const { return ListView_GetItemCount(hwnd_); }
    void RedrawItems(int first, int last) const { ListView_RedrawItems(hwnd_, first, last); }
    int TopIndex() const { return ListView_GetTopIndex(hwnd_); }
    // Counts fully visible rows; one cut off at the bottom edge is not included.
    int CountPerPage() const { return ListView_GetCountPerPage(hwnd_); }
    int ColumnCount() const { return Header_GetItemCount(ListView_GetHeader(hwnd_)); }
    void InsertColumn(int index, const Text& title, int widthPx) const;
    void SetColumnTitle(int index, const Text& title) const;
    void SetColumnWidth(int index, int widthPx) const { ListView_SetColumnWidth(hwnd_, index, widthPx); }
    int ColumnWidth(int index) const { return ListView_GetColumnWidth(hwnd_, index); }
    // The order the columns are shown in, by their indexes.
    void SetColumnOrder(std::span<const int> order) const {
        // The macro takes a non-const pointer, but the message only reads the array.
        ListView_SetColumnOrderArray(hwnd_, static_cast<int>(order.size()), const_cast<int*>(order.data()));
    }
    // False when the list does not tell it.
    bool GetColumnOrder(std::span<int> order) const {
        // `order` needs room for as many entries as the list has columns.
        return ListView_GetColumnOrderArray(hwnd_, static_cast<int>(order.size()), order.data()) != FALSE;
    }
    // The header's sort arrow on a column: HDF_SORTUP, HDF_SORTDOWN or 0.
    void SetSortArrow(int index, int arrow) const;
};

}  // namespace fw::ui
