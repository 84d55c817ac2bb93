/*
 * Takes a picture from encoded bytes to drawable pixels in stages, each kept for later calls:
 * decoded, scaled to one size, copied to a DIB section, blended over a backdrop. ScaledPixels runs
 * the whole chain, through Scaled and Decoded first, then MakePixels and Flattened where their
 * results are missing. Both maps are keyed by the picture's address, so a picture must outlive its
 * use here with its bytes unchanged. One size per picture is held: asking for another destroys the
 * bitmaps handed out for the old one.
 */
#include "PictureCache.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Dib.h"

namespace ui::win32 {

namespace {

// A bitmap that owns its pixels, premultiplied as GDI+ blends fastest. A bitmap read
// from a stream keeps needing that stream, so the decoded one is copied out.
std::unique_ptr<Gdiplus::Bitmap> Decode(const TPicture& picture) {
    if (!picture.Data || picture.Size == 0) return nullptr;
    IStream* stream = SHCreateMemStream(picture.Data, static_cast<UINT>(picture.Size));
    if (!stream) return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> owned;
    {
        Gdiplus::Bitmap source(stream);
        if (source.GetLastStatus() == Gdiplus::Ok && source.GetWidth() > 0) {
            const INT w = static_cast<INT>(source.GetWidth());
            const INT h = static_cast<INT>(source.GetHeight());
            owned = std::make_unique<Gdiplus::Bitmap>(w, h, PixelFormat32bppPARGB);
            Gdiplus::Graphics g(owned.get());
            g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
            // The explicit size maps pixel to pixel; without it GDI+ would scale by the resolution
            // stored in the picture.
            g.DrawImage(&source, 0, 0, w, h);
        }
    }
    stream->Release();
    return owned;
}

// `pixels` blended over a fill of `backdrop` by the same GDI call that blends a picture
// onto the window, so the copy shows the pixels that blend would: null on failure.
OwnedBitmap Flattened(HBITMAP pixels, int width, int height, TAlphaColor backdrop) {
    void* bits = nullptr;
    OwnedBitmap flat(CreateTopDownDib(nullptr, width, height, &bits));
    if (!flat) return nullptr;
    // A DIB's 32-bit pixel reads as 0xAARRGGBB, as the colour does.
    auto* to = static_cast<std::uint32_t*>(bits);
    std::fill(to, to + static_cast<std::ptrdiff_t>(width) * height, backdrop);
    HDC target = CreateCompatibleDC(nullptr);
    HDC source = CreateCompatibleDC(nullptr);
    bool blended = false;
    if (target && source) {
        const HGDIOBJ oldTarget = SelectObject(target, flat.get());
        const HGDIOBJ oldSource = SelectObject(source, pixels);
        // Per-pixel alpha alone decides the blend, as the constant 255 leaves it unchanged: a
        // premultiplied 50 at alpha 128 over 200 gives about 50 + 200 * 127 / 255 = 150.
        const BLENDFUNCTION over{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        blended = GdiAlphaBlend(target, 0, 0, width, height, source, 0, 0, width, height, over);
        GdiFlush();
        // A bitmap still selected into a DC can be neither selected into another nor deleted, so
        // both come out before the DCs go.
        SelectObject(source, oldSource);
        SelectObject(target, oldTarget);
    }
    if (source) DeleteDC(source);
    if (target) DeleteDC(target);
    return blended ? std::move(flat) : nullptr;
}

}  // namespace

// Frees GDI+ bitmaps, so it has to run before GdiplusShutdown.
PictureCache::~PictureCache() = default;

Gdiplus::Bitmap* PictureCache::Decoded(const TPicture& picture) {
    auto it = decoded_.find(&picture);
    // A failed decode is stored too, as null, so broken bytes are not decoded again at each paint.
    if (it == decoded_.end()) it = decoded_.emplace(&picture, Decode(picture)).first;
    return it->second.get();
}

Gdiplus::Bitmap* PictureCache::Scaled(const TPicture& picture, int width, int height) {
    Gdiplus::Bitmap* source = Decoded(picture);
    if (!source || width <= 0 || height <= 0) return nullptr;
    ScaledEntry& entry = scaled_[&picture];
    if (entry.bitmap && entry.width == width && entry.height == height) return entry.bitmap.get();

    auto scaled = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
    {
        Gdiplus::Graphics g(scaled.get());
        g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
        // Mirrored edges: the filter would otherwise blend transparent black into the rim.
        Gdiplus::ImageAttributes edges;
        edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
        g.DrawImage(source, Gdiplus::Rect(0, 0, width, height), 0, 0,
                    static_cast<INT>(source->GetWidth()), static_cast<INT>(source->GetHeight()),
                    Gdiplus::UnitPixel, &edges);
    }
    // Drops the DIB and the blended copies along with the old bitmap. Going from 64x64 to 48x48,
    // ScaledPixels would otherwise find the old DIB and return 64x64 pixels.
    entry = ScaledEntry{};
    entry.width = width;
    entry.height = height;
    entry.bitmap = std::move(scaled);
    return entry.bitmap.get();
}

const PictureCache::Pixels* PictureCache::ScaledPixels(const TPicture& picture, int width,
                                                       int height, TAlphaColor backdrop) {
    Gdiplus::Bitmap* scaled = Scaled(picture, width, height);
    if (!scaled) return nullptr;
    ScaledEntry& entry = scaled_[&picture];
    if (!entry.dib && !MakePixels(*scaled, entry)) return nullptr;
    // An opaque picture hides any backdrop, so one DIB serves for every colour.
    if (backdrop == claNull || entry.pixels.opaque) return &entry.pixels;
    if (const Over* over = entry.over.Find(backdrop)) return &over->pixels;
    OwnedBitmap flat = Flattened(entry.dib.get(), width, height, backdrop);
    // Blended at each paint instead: the same pixels, only slower.
    if (!flat) return &entry.pixels;
    const Pixels pixels{flat.get(), width, height, true};
    return &entry.over.Insert(backdrop, Over{std::move(flat), pixels}).pixels;
}

// Relies on Scaled having set the entry's size to that of the bitmap. On failure the DIB stays
// null, so the next call tries again.
bool PictureCache::MakePixels(Gdiplus::Bitmap& scaled, ScaledEntry& entry) {
    const int width = entry.width;
    const int height = entry.height;
    void* bits = nullptr;
    HBITMAP dib = CreateTopDownDib(nullptr, width, height, &bits);
    if (!dib) return false;
    entry.dib.reset(dib);
    const Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData data{};
    if (scaled.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) !=
        Gdiplus::Ok) {
        entry.dib.reset();
        return false;
    }
    bool opaque = true;
    // Rows of 32-bit pixels need no padding in a DIB: 5 pixels take 20 bytes. The locked bitmap
    // has its own stride, so the two sides step separately.
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const auto* from = static_cast<const std::uint8_t*>(data.Scan0) +
                           static_cast<std::ptrdiff_t>(y) * data.Stride;
        auto* to = static_cast<std::uint8_t*>(bits) + static_cast<std::size_t>(y) * rowBytes;
        std::memcpy(to, from, rowBytes);
        // Alpha is the fourth byte of a pixel, at offsets 3, 7, 11. The first value below 0xFF
        // settles that the picture must be blended, and later rows are only copied.
        for (std::size_t x = 3; opaque && x < rowBytes; x += 4) opaque = from[x] == 0xFF;
    }
    scaled.UnlockBits(&data);
    entry.pixels = {dib, width, height, opaque};
    return true;
}

}  // namespace ui::win32
