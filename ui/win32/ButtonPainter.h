#pragma once

// uxtheme.h needs the Windows types first.
// clang-format off
#include <windows.h>
#include <uxtheme.h>
// clang-format on

#include <vector>

namespace ui::win32 {

// Draws a push button's panel in the look of the system: the visual style where one
// is active, the classic 3-D frame otherwise. Works in device pixels on a GDI device
// context; the caller draws the text inside the contents rectangle it reports.
class ButtonPainter {
public:
    ButtonPainter();
    ~ButtonPainter();
    ButtonPainter(const ButtonPainter&) = delete;
    ButtonPainter& operator=(const ButtonPainter&) = delete;

    struct Panel {
        RECT contents{};  // where the text goes
        COLORREF textColor = 0;
    };

    // Where the text of a button in `box` (device pixels) goes, and its colour. Asked
    // of the theme once per box, state and DPI: every plan of the scene asks again.
    [[nodiscard]] Panel Look(const RECT& box, bool pressed, HWND owner, UINT dpi);
    // Draws the panel, clipped to `clip`, with the dotted focus rectangle when `focused`.
    void Draw(HDC dc, const RECT& box, const RECT& clip, bool pressed, bool focused, HWND owner,
              UINT dpi);

    // The theme, the system's colours or the DPI changed: the next Look or Draw asks
    // the theme again.
    void Reset();

private:
    using OpenThemeDataForDpiFn = HTHEME(WINAPI*)(HWND, LPCWSTR, UINT);

    HTHEME Theme(HWND owner, UINT dpi);
    [[nodiscard]] Panel AskLook(const RECT& box, bool pressed, HWND owner, UINT dpi);

    struct KnownLook {
        RECT box{};
        bool pressed = false;
        UINT dpi = 0;
        Panel panel;
    };

    OpenThemeDataForDpiFn openForDpi_ = nullptr;
    HTHEME theme_ = nullptr;
    UINT themeDpi_ = 0;
    bool themeTried_ = false;
    // A button or two, each in two states: a short list.
    std::vector<KnownLook> looks_;
};

}  // namespace ui::win32
