#pragma once

#include <map>
#include <memory>

#include "../Picture.h"
#include "../RecurringCache.h"
#include "../Types.h"
#include "Dib.h"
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

    // The same pixels as a 32-bit premultiplied DIB section, for GDI to copy from.
    struct Pixels {
        HBITMAP bitmap = nullptr;
        int width = 0;
        int height = 0;
        // Every pixel fully covered: copied, not blended.
        bool opaque = false;
    };
    // The picture scaled as Scaled scales it, as a DIB section; nullptr where it has none.
    // With a `backdrop` colour, already blended over it as a paint over that colour would
    // blend it: opaque, so that drawing it is a copy.
    [[nodiscard]] const Pixels* ScaledPixels(const TPicture& picture, int width, int height,
                                             TAlphaColor backdrop = claNull);

private:
    struct Over {
        OwnedBitmap dib;
        Pixels pixels;
    };
    struct ScaledEntry {
        int width = 0;
        int height = 0;
        std::unique_ptr<Gdiplus::Bitmap> bitmap;
        // Made from `bitmap` when first asked for.
        OwnedBitmap dib;
        Pixels pixels;
        // The same over the last backdrops it was shown on: the board, and the frame a
        // click puts behind it; a third colour takes the place of the one shown longest
        // ago.
        RecurringCache<TAlphaColor, Over> over{2};
    };
    // The DIB of `entry.bitmap`, as it is: false when the system has no room for it.
    static bool MakePixels(Gdiplus::Bitmap& scaled, ScaledEntry& entry);

    std::map<const TPicture*, std::unique_ptr<Gdiplus::Bitmap>> decoded_;
    std::map<const TPicture*, ScaledEntry> scaled_;
};

}  // namespace ui::win32
