#pragma once

#include <windows.h>

namespace ui::win32 {

inline constexpr UINT baseDpi = USER_DEFAULT_SCREEN_DPI;  // 96: one DP is one pixel

// The per-monitor DPI functions. They came with Windows 10 version 1607 (the monitor
// one with 8.1), so they are looked up at run time: on an older system the program
// still starts, at the system DPI.
class DpiApi {
public:
    DpiApi();

    [[nodiscard]] UINT ForWindow(HWND window) const;
    [[nodiscard]] UINT ForMonitor(HMONITOR monitor) const;
    // The window rectangle, relative to the client's top left, around a client area
    // of the given device pixels at `dpi`.
    [[nodiscard]] RECT FrameAround(int clientWidth, int clientHeight, DWORD style, DWORD exStyle,
                                   UINT dpi) const;

private:
    [[nodiscard]] static UINT SystemDpi();

    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

    GetDpiForWindowFn getDpiForWindow_ = nullptr;
    AdjustWindowRectExForDpiFn adjustWindowRectExForDpi_ = nullptr;
    GetDpiForMonitorFn getDpiForMonitor_ = nullptr;
};

// A function of a system DLL, or nullptr where this Windows lacks it.
template <class F>
[[nodiscard]] F SystemFunction(const wchar_t* dll, const char* name) {
    HMODULE module = GetModuleHandleW(dll);
    if (!module) module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module) return nullptr;
    // Through the generic function pointer type, the one cast between function
    // types that is well-defined to round-trip.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace ui::win32
