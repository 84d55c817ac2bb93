#pragma once

#include "Control.h"
#include "Picture.h"

namespace ui {

// Shows its picture scaled to fit the box, aspect ratio kept, centred.
class TImage final : public TControl {
public:
    using TControl::TControl;

    [[nodiscard]] const TPicture* Bitmap() const { return bitmap_; }
    void SetBitmap(const TPicture* picture) {
        bitmap_ = picture;
        Repaint();
    }
    void Plan(PlanContext& context) const override;

private:
    const TPicture* bitmap_ = nullptr;
};

}  // namespace ui
