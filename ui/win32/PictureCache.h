#pragma once

#include <map>
#include <memory>

#include "../Picture.h"
#include "GdiplusSession.h"

namespace ui::win32 {

// The scene's PNG pictures, decoded by GDI+ once, and each kept scaled to the device
// pixels it last covered: shrinking a big bitmap on every paint would cost time, and
// a proper filter applied once looks better than a quick one applied every time.
class PictureCache {
public:
    PictureCache() = default;
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The decoded picture, or nullptr when its bytes are not a picture.
    [[nodiscard]] Gdiplus::Bitmap* Decoded(const TPicture& picture);
    // The picture scaled to exactly width x height pixels, or nullptr.
    [[nodiscard]] Gdiplus::Bitmap* Scaled(const TPicture& picture, int width, int height);

private:
    struct ScaledEntry {
        int width = 0;
        int height = 0;
        std::unique_ptr<Gdiplus::Bitmap> bitmap;
    };
    std::map<const TPicture*, std::unique_ptr<Gdiplus::Bitmap>> decoded_;
    std::map<const TPicture*, ScaledEntry> scaled_;
};

}  // namespace ui::win32
