#include "Picture.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ui {

namespace {

std::uint32_t BigEndian(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
           std::uint32_t{p[3]};
}

}  // namespace

PixelSize PictureSize(const TPicture& picture) {
    // The signature, then the IHDR chunk first of all: length, type, width, height.
    constexpr std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr std::size_t headerEnd = 24;
    if (!picture.Data || picture.Size < headerEnd) return {};
    if (std::memcmp(picture.Data, signature.data(), signature.size()) != 0) return {};
    if (std::memcmp(picture.Data + 12, "IHDR", 4) != 0) return {};
    const std::uint32_t width = BigEndian(picture.Data + 16);
    const std::uint32_t height = BigEndian(picture.Data + 20);
    constexpr std::uint32_t largest = 1U << 24;
    if (width == 0 || height == 0 || width > largest || height > largest) return {};
    return {static_cast<int>(width), static_cast<int>(height)};
}

const TPicture& RenderingFor(const TPicture& picture, float width, float height,
                             float deviceScale) {
    // Device pixels on whole pixels, as the hosts draw pictures: a box a float hair
    // over a picture's own size must not call for a larger one.
    const auto need = [deviceScale](float dp) { return std::lround(dp * deviceScale); };
    const long needWidth = need(width);
    const long needHeight = need(height);
    const TPicture* enough = nullptr;
    const TPicture* largest = &picture;
    PixelSize enoughSize;
    PixelSize largestSize = PictureSize(picture);
    auto consider = [&](const TPicture& candidate) {
        const PixelSize size = PictureSize(candidate);
        if (size.Width >= needWidth && size.Height >= needHeight &&
            (!enough || size.Width < enoughSize.Width)) {
            enough = &candidate;
            enoughSize = size;
        }
        if (size.Width > largestSize.Width) {
            largest = &candidate;
            largestSize = size;
        }
    };
    consider(picture);
    for (const TPicture* larger : picture.Larger) {
        if (larger) consider(*larger);
    }
    return enough ? *enough : *largest;
}

}  // namespace ui
