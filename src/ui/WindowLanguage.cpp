// The current language on the whole window: the language's character set
// and face in the layouts' size on every control, then every caption.
#include "ui/WindowBase.h"

#include <algorithm>

#include "localize/FerrowindResCONST.h"
#include "ui/Controls.h"

namespace fw::ui {

void WindowBase::ApplyLanguage() {
    SetFonts(languageId_ ? languageId_() : 0);
    SetWindowTextW(hwnd_, W(S(IDS_PROGRAM_TITLE)));
    for (const auto& d : defs_) {
        if (d.captionId == layout::kNoCaption) continue;
        if (d.flags & layout::kCueBanner) {
            Edit(ControlAt(d.index)).SetCueBanner(S(d.captionId));
        } else {
            SetControlText(d.index, S(d.captionId));
        }
    }
    ApplyMenuCaptions();
    ApplyNames();
    for (HWND c : controls_)
        if (c) RedrawWindow(c, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

HFONT WindowBase::Fonts::For(uint32_t flags) const {
    if ((flags & layout::kBold) && bold) return bold.get();
    if ((flags & layout::kUnderline) && underline) return underline.get();
    return regular.get();
}

void WindowBase::SetFonts(int32_t languageId) {
    const LanguageFont choice = FontForLanguage(languageId);
    if (fonts_.regular && choice == language_ && fontDpi_ == dpi_) return;
    language_ = choice;
    ApplyFonts();
}

void WindowBase::ApplyFonts() {
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    LOGFONTW lf = ncm.lfMessageFont;
    // The layouts are measured for 8.25-point MS Sans Serif; the system's
    // message font (9-point Segoe UI on current Windows) is wider and cuts
    // captions short.
    lf.lfHeight = -MulDiv(layout::kDesignFontCentiPoints, dpi_, 7200);
    lf.lfWidth = 0;
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = FALSE;
    lf.lfCharSet = language_.charset;
    lstrcpynW(lf.lfFaceName, layout::kDesignFontFace, LF_FACESIZE);
    if (!language_.face.empty()) {
        const size_t n = std::min(language_.face.size(), static_cast<size_t>(LF_FACESIZE - 1));
        std::copy_n(reinterpret_cast<const wchar_t*>(language_.face.data()), n, lf.lfFaceName);
        lf.lfFaceName[n] = L'\0';
    }
    bool wantBold = false, wantUnderline = false;
    for (const auto& d : defs_) {
        wantBold = wantBold || (d.flags & layout::kBold);
        wantUnderline = wantUnderline || (d.flags & layout::kUnderline);
    }
    auto make = [&](bool bold, bool underline) {
        LOGFONTW v = lf;
        if (bold) v.lfWeight = FW_BOLD;
        v.lfUnderline = underline ? TRUE : FALSE;
        return UniqueFont(CreateFontIndirectW(&v));
    };
    Fonts fresh;
    fresh.regular = make(false, false);
    if (!fresh.regular) return;
    if (wantBold) fresh.bold = make(true, false);
    if (wantUnderline) fresh.underline = make(false, true);
    for (const auto& d : defs_) Control(ControlAt(d.index)).SetFont(fresh.For(d.flags));
    fonts_ = std::move(fresh);  // only now: the controls no longer use the old ones
    fontDpi_ = dpi_;
}

}  // namespace fw::ui
