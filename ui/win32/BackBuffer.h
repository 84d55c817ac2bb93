#pragma once

#include <windows.h>

namespace ui::win32 {

// An off-screen bitmap the size of the client area. A paint is composed here and
// copied to the window in one go, so nothing half-drawn ever shows: no flicker.
class BackBuffer {
public:
    BackBuffer() = default;
    ~BackBuffer() { Release(); }
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    // A memory device context holding at least width x height pixels compatible with
    // `screen`, or nullptr when none could be made.
    HDC Prepare(HDC screen, int width, int height);

private:
    void Release();

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ original_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace ui::win32
