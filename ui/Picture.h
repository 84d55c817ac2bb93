#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace ui {

// A PNG carried inside the program. Hosts decode it once and keep the result.
//
// Its size in DP is its own size in pixels. `Larger` holds renderings of the same
// drawing with more pixels, for screens with more device pixels per DP: each is a
// picture of its own, drawn shrunk into the same DP box.
struct TPicture {
    std::string_view Name;
    const unsigned char* Data = nullptr;
    std::size_t Size = 0;
    std::span<const TPicture* const> Larger;
};

struct PixelSize {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The picture's size in its own pixels, read from its PNG header: known without
// decoding it. 0 x 0 when the data is not a PNG.
[[nodiscard]] PixelSize PictureSize(const TPicture& picture);

// The rendering of `picture` to draw into `width` x `height` DP at `deviceScale`
// device pixels per DP: the smallest one with at least as many pixels as the box
// covers, so it is only ever shrunk, never enlarged (which blurs its outlines); the
// largest one when none has that many.
[[nodiscard]] const TPicture& RenderingFor(const TPicture& picture, float width, float height,
                                           float deviceScale);

}  // namespace ui
