#pragma once

#include <cstddef>
#include <string_view>

#include "Control.h"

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

// Shows its picture scaled to fit the box, aspect ratio kept, centred.
class TImage final : public TControl {
public:
    using TControl::TControl;

    [[nodiscard]] const TPicture* Bitmap() const { return bitmap_; }
    void SetBitmap(const TPicture* picture) {
        bitmap_ = picture;
        Repaint();
    }

private:
    const TPicture* bitmap_ = nullptr;
};

}  // namespace ui
