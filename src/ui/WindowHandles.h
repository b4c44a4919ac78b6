#pragma once
// Owners of the window system's handles a window makes and must give back:
// fonts and bitmaps (DeleteObject), popup menus (DestroyMenu) and shortcut
// tables (DestroyAcceleratorTable). Each gives its handle back once: when it
// goes, or when it is handed another.
#include <windows.h>

#include <memory>
#include <type_traits>

namespace fw::ui {

struct DeleteGdiObject {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct DestroyMenuHandle {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
struct DestroyAcceleratorHandle {
    void operator()(HACCEL table) const { DestroyAcceleratorTable(table); }
};

using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, DeleteGdiObject>;
using UniqueBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, DeleteGdiObject>;
using UniqueMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, DestroyMenuHandle>;
using UniqueAccelerators = std::unique_ptr<std::remove_pointer_t<HACCEL>, DestroyAcceleratorHandle>;

}  // namespace fw::ui
