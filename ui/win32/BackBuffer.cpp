/*
 * Keeps one memory context and its bitmap between paints, remaking them only when either dimension
 * outgrows them.
 */
#include "BackBuffer.h"

#include "Dib.h"

namespace ui::win32 {

void BackBuffer::Release() {
    if (dc_) {
        // GDI will not delete a bitmap still selected into a context.
        SelectObject(dc_, original_);
        DeleteDC(dc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    original_ = nullptr;
    width_ = height_ = 0;
}

HDC BackBuffer::Prepare(HDC screen, int width, int height) {
    // After 800 x 600, a 640 x 480 request reuses the buffer; 1000 x 500 replaces it.
    if (dc_ && width <= width_ && height <= height_) return dc_;
    Release();
    if (width <= 0 || height <= 0) return nullptr;
    // A top-down 32-bit DIB: GDI+ renders into it directly, without a conversion.
    void* bits = nullptr;
    bitmap_ = CreateTopDownDib(screen, width, height, &bits);
    dc_ = bitmap_ ? CreateCompatibleDC(screen) : nullptr;
    // The bitmap may exist without a context here; Release frees it.
    if (!dc_) {
        Release();
        return nullptr;
    }
    original_ = SelectObject(dc_, bitmap_);
    width_ = width;
    height_ = height;
    return dc_;
}

}  // namespace ui::win32
