/*
 * Turns an image's picture into one draw, fitted to its box and rendered for that size and the
 * device scale; without a picture nothing is planned.
 */
#include "Image.h"

#include "Geometry.h"
#include "PlanContext.h"

namespace ui {

void TImage::Plan(PlanContext& context) const {
    if (!bitmap_) return;
    const PixelSize size = PictureSize(*bitmap_);
    const RectF fit =
        FitRect(AbsoluteRect(), static_cast<float>(size.Width), static_cast<float>(size.Height));
    if (fit.IsEmpty()) return;
    context.Add(
        PictureDraw{&RenderingFor(*bitmap_, fit.Width, fit.Height, context.DeviceScale()), fit});
}

}  // namespace ui
