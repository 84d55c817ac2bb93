#include "ButtonPainter.h"

#include <vssym32.h>

#include "DpiApi.h"

namespace ui::win32 {

ButtonPainter::ButtonPainter()
    : openForDpi_(SystemFunction<OpenThemeDataForDpiFn>(L"uxtheme.dll", "OpenThemeDataForDpi")) {}

ButtonPainter::~ButtonPainter() { Reset(); }

void ButtonPainter::Reset() {
    looks_.clear();
    if (theme_) CloseThemeData(theme_);
    theme_ = nullptr;
    themeTried_ = false;
}

HTHEME ButtonPainter::Theme(HWND owner, UINT dpi) {
    if (themeTried_ && themeDpi_ == dpi) return theme_;
    Reset();
    themeTried_ = true;
    themeDpi_ = dpi;
    if (!IsThemeActive()) return nullptr;
    // The theme's bitmaps and margins come in the monitor's DPI only through the DPI
    // variant (Windows 10 1703); the plain one serves the system DPI.
    theme_ = openForDpi_ ? openForDpi_(owner, L"BUTTON", dpi) : nullptr;
    if (!theme_) theme_ = OpenThemeData(owner, L"BUTTON");
    return theme_;
}

ButtonPainter::Panel ButtonPainter::Look(const RECT& box, bool pressed, HWND owner, UINT dpi) {
    for (const KnownLook& known : looks_) {
        if (EqualRect(&known.box, &box) && known.pressed == pressed && known.dpi == dpi) {
            return known.panel;
        }
    }
    // Boxes the window had at sizes it no longer has are dropped now and then.
    constexpr std::size_t mostKept = 16;
    if (looks_.size() >= mostKept) looks_.clear();
    const Panel panel = AskLook(box, pressed, owner, dpi);
    looks_.push_back({box, pressed, dpi, panel});
    return panel;
}

ButtonPainter::Panel ButtonPainter::AskLook(const RECT& box, bool pressed, HWND owner, UINT dpi) {
    Panel panel;
    if (HTHEME theme = Theme(owner, dpi)) {
        const int state = pressed ? PBS_PRESSED : PBS_NORMAL;
        HDC screen = GetDC(nullptr);
        if (FAILED(GetThemeBackgroundContentRect(theme, screen, BP_PUSHBUTTON, state, &box,
                                                 &panel.contents))) {
            panel.contents = box;
        }
        if (screen) ReleaseDC(nullptr, screen);
        if (FAILED(GetThemeColor(theme, BP_PUSHBUTTON, state, TMT_TEXTCOLOR, &panel.textColor))) {
            panel.textColor = GetSysColor(COLOR_BTNTEXT);
        }
    } else {
        // Inside the two-pixel bevel; a pressed classic button moves its text down
        // and right by one pixel.
        const int bevel = MulDiv(2, static_cast<int>(dpi), static_cast<int>(baseDpi));
        panel.contents = {box.left + bevel, box.top + bevel, box.right - bevel, box.bottom - bevel};
        if (pressed) OffsetRect(&panel.contents, 1, 1);
        panel.textColor = GetSysColor(COLOR_BTNTEXT);
    }
    return panel;
}

void ButtonPainter::Draw(HDC dc, const RECT& box, const RECT& clip, bool pressed, bool focused,
                         HWND owner, UINT dpi) {
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    if (HTHEME theme = Theme(owner, dpi)) {
        DrawThemeBackground(theme, dc, BP_PUSHBUTTON, pressed ? PBS_PRESSED : PBS_NORMAL, &box,
                            &clip);
    } else {
        RECT frame = box;
        DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0u));
    }
    if (focused) {
        // Where a system button draws it: just inside the contents.
        RECT focus = Look(box, pressed, owner, dpi).contents;
        const int inset = MulDiv(1, static_cast<int>(dpi), static_cast<int>(baseDpi));
        InflateRect(&focus, -inset, -inset);
        DrawFocusRect(dc, &focus);
    }
    RestoreDC(dc, saved);
}

}  // namespace ui::win32
