#include "Picture.h"

#include <array>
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

}  // namespace ui
