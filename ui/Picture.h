#pragma once

#include <cstddef>
#include <string_view>

namespace ui {

// A PNG carried inside the program. Hosts decode it once and keep the result.
struct TPicture {
    std::string_view Name;
    const unsigned char* Data = nullptr;
    std::size_t Size = 0;
};

struct PixelSize {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The picture's size in its own pixels, read from its PNG header: known without
// decoding it. 0 x 0 when the data is not a PNG.
[[nodiscard]] PixelSize PictureSize(const TPicture& picture);

}  // namespace ui
