#include "DpiApi.h"

namespace ui::win32 {

namespace {

constexpr int effectiveDpi = 0;  // MDT_EFFECTIVE_DPI: what the user chose in Settings

}  // namespace

DpiApi::DpiApi()
    : getDpiForWindow_(SystemFunction<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow")),
      adjustWindowRectExForDpi_(
          SystemFunction<AdjustWindowRectExForDpiFn>(L"user32.dll", "AdjustWindowRectExForDpi")),
      getDpiForMonitor_(SystemFunction<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor")) {}

UINT DpiApi::SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : baseDpi;
}

UINT DpiApi::ForWindow(HWND window) const {
    if (getDpiForWindow_) {
        if (const UINT dpi = getDpiForWindow_(window); dpi > 0) return dpi;
    }
    return SystemDpi();
}

UINT DpiApi::ForMonitor(HMONITOR monitor) const {
    UINT x = 0;
    UINT y = 0;
    if (getDpiForMonitor_ && monitor &&
        SUCCEEDED(getDpiForMonitor_(monitor, effectiveDpi, &x, &y)) && x > 0) {
        return x;
    }
    return SystemDpi();
}

RECT DpiApi::FrameAround(int clientWidth, int clientHeight, DWORD style, DWORD exStyle,
                         UINT dpi) const {
    RECT r{0, 0, clientWidth, clientHeight};
    // Without the DPI variant the frame is measured at the system DPI: close enough on
    // the systems that lack it, which scale every window to one DPI anyway.
    if (!adjustWindowRectExForDpi_ || !adjustWindowRectExForDpi_(&r, style, FALSE, exStyle, dpi)) {
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
    }
    return r;
}

}  // namespace ui::win32
