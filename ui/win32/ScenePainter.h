#pragma once

#include <memory>

#include "../Form.h"
#include "../TextMetrics.h"
#include "ButtonPainter.h"
#include "FontResolver.h"
#include "GdiplusSession.h"
#include "PictureCache.h"

namespace ui {
class TButton;
class TImage;
class TLabel;
class TPie;
class TRectangle;
}  // namespace ui

namespace ui::win32 {

// Where a paint goes: the scale from DP to device pixels and the device pixels being
// painted. The window lends the button its theme.
struct PaintTarget {
    float scale = 1;
    RECT deviceClip{};
    HWND window = nullptr;
    UINT dpi = 96;
};

// Draws a window's scene with GDI+ in DP: the caller's world transform takes care of
// the monitor's DPI. Only reads the model. Needs a running GdiplusSession.
class ScenePainter final : public TextMetrics {
  public:
    ScenePainter();
    ~ScenePainter() override;

    // Paints every shown control that meets the target's clip, in paint order, onto a
    // Graphics already scaled to DP and clipped.
    void Paint(Gdiplus::Graphics& g, const TForm& form, const PaintTarget& target);

    [[nodiscard]] float WrappedHeight(std::string_view utf8, const TFont& font,
                                      float width) override;

    [[nodiscard]] FontResolver& Fonts() { return fonts_; }
    [[nodiscard]] ButtonPainter& Buttons() { return buttons_; }

  private:
    void PaintRectangle(Gdiplus::Graphics& g, const TRectangle& r, const RectF& clip, float scale);
    void PaintPie(Gdiplus::Graphics& g, const TPie& pie, float scale);
    void PaintImage(Gdiplus::Graphics& g, const TImage& image, float scale);
    void PaintLabel(Gdiplus::Graphics& g, const TLabel& label);
    void PaintButton(Gdiplus::Graphics& g, const TButton& button, bool pressed,
                     const PaintTarget& target);

    FontResolver fonts_;
    PictureCache pictures_;
    ButtonPainter buttons_;
    std::unique_ptr<Gdiplus::StringFormat> wrapped_;
    std::unique_ptr<Gdiplus::StringFormat> singleLine_;
    // Text is measured on a bitmap of its own, so labels can fit before any window exists.
    std::unique_ptr<Gdiplus::Bitmap> measureBitmap_;
    std::unique_ptr<Gdiplus::Graphics> measure_;
};

}  // namespace ui::win32
