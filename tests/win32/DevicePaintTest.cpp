// The window paints its back buffer partly with plain GDI (opaque rectangles, pictures
// already at their device size, lines of text rendered once and copied), partly with
// GDI+. Here the same scene is painted both ways onto 32-bit DIB sections, as the
// window's back buffer is, at several scales and through a clip: the pixels must
// agree, and nothing may land outside the clip. Runs under Wine, whose GDI+ puts a
// line's glyphs on whole pixels, as the copied lines are. The pie's wedge, rendered on
// its own and copied, must agree too.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <variant>
#include <vector>

#include "BrizzamImages.h"
#include "WineCheck.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ScenePlanner.h"
#include "ui/Shapes.h"
#include "ui/TextLayout.h"
#include "ui/VirtualClock.h"
#include "ui/win32/Dib.h"
#include "ui/win32/FontResolver.h"
#include "ui/win32/ScenePainter.h"
#include "ui/win32/ThemeMetrics.h"

namespace {

constexpr float designWidth = 420;
constexpr float designHeight = 340;

// A device-independent bitmap as the window's back buffer is: top-down, 32 bits.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height) {
        bitmap_ = ui::win32::CreateTopDownDib(nullptr, width, height, &bits_);
        dc_ = CreateCompatibleDC(nullptr);
        original_ = SelectObject(dc_, bitmap_);
        // Grey stripes: what a clip leaves alone stays visibly so.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) Pixel(x, y) = (x / 7 + y / 5) % 2 ? 0x808080 : 0x404040;
        }
    }
    ~Canvas() {
        SelectObject(dc_, original_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    [[nodiscard]] HDC Dc() const { return dc_; }
    std::uint32_t& Pixel(int x, int y) {
        return static_cast<std::uint32_t*>(
            bits_)[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
    }

private:
    int width_;
    int height_;
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ original_ = nullptr;
    void* bits_ = nullptr;
};

// Pixels whose colours differ, as the screen shows them: GDI leaves a DIB's fourth
// byte as it finds it.
int ColoursApart(Canvas& a, Canvas& b, int width, int height) {
    int apart = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) apart += ((a.Pixel(x, y) ^ b.Pixel(x, y)) & 0xFFFFFF) != 0;
    }
    return apart;
}

// The plan with every picture blended by the paint, as over a backdrop not known.
void BlendPictures(ui::PaintPlan& plan) {
    for (ui::Primitive& primitive : plan.Primitives) {
        if (auto* picture = std::get_if<ui::PictureDraw>(&primitive)) {
            picture->Backdrop = ui::claNull;
        }
    }
}

}  // namespace

void RunChecks() {
    ui::VirtualClock clock;
    ui::TApplication app(clock, 1);
    ui::TForm* form = nullptr;
    app.CreateForm(form);
    form->SetClientSize(designWidth, designHeight);
    // Off whole DP, so that the device rectangles round at the fractional scales.
    auto* board = form->Add<ui::TRectangle>("board");
    board->SetBounds({10.3f, 12.6f, 380.5f, 300.25f});
    board->SetFill(ui::claRed);
    board->SetStroke({ui::claNavy, 3});
    auto* hand = form->Add<ui::TImage>("hand");
    hand->SetBounds({40.5f, 20.25f, 250, 300});
    hand->SetBitmap(&images::LeftHandUp);
    auto* pie = form->Add<ui::TPie>("pie");
    pie->SetBounds({250, 150, 125, 125});
    pie->SetFill(ui::claYellow);
    pie->SetStroke({ui::claSkyblue, 1});
    pie->SetStartAngle(-90);
    pie->SetEndAngle(130);
    auto* label = form->Add<ui::TLabel>("label");
    label->SetBounds({30.4f, 230.7f, 300, 60});
    label->SetFont({"DFKai-SB", 40});
    label->SetFontColor(ui::claNavy);
    label->SetText("\u8209\u5de6\u624b Up");

    ui::win32::FontResolver fonts;
    ui::TextLayout layout(fonts);
    ui::ScenePlanner planner(layout);
    for (const float scale : {1.0f, 1.5f, 2.0f}) {
        const int width = static_cast<int>(std::ceil(designWidth * scale));
        const int height = static_cast<int>(std::ceil(designHeight * scale));
        // A part of the window, as one rectangle of an update region is painted.
        const RECT part{width / 8, height / 10, width * 7 / 8, height * 9 / 10};
        const auto dpi = static_cast<UINT>(std::lround(96 * scale));
        Canvas byGdiplus(width, height);
        Canvas byDevice(width, height);
        Canvas blendedOnDevice(width, height);
        for (const int way : {0, 1, 2}) {
            const bool device = way != 0;
            Canvas& canvas = way == 0 ? byGdiplus : way == 1 ? byDevice : blendedOnDevice;
            // A painter of its own each time: nothing cached from the other way.
            ui::win32::ScenePainter painter(fonts);
            Gdiplus::Graphics g(canvas.Dc());
            g.SetClip(
                Gdiplus::Rect(part.left, part.top, part.right - part.left, part.bottom - part.top));
            g.ScaleTransform(scale, scale);
            const ui::win32::ThemeMetrics theme(painter.Buttons(), scale, nullptr, dpi);
            const ui::RectF dirty{static_cast<float>(part.left) / scale,
                                  static_cast<float>(part.top) / scale,
                                  static_cast<float>(part.right - part.left) / scale,
                                  static_cast<float>(part.bottom - part.top) / scale};
            // On the device twice: the second time what was rendered once is copied
            // (the clip lies within the opaque board, which covers the first paint).
            for (int pass = 0; pass < (device ? 2 : 1); ++pass) {
                ui::PaintPlan plan = planner.Plan(*form, dirty, theme);
                for (const ui::Primitive& primitive : plan.Primitives) {
                    const auto* picture = std::get_if<ui::PictureDraw>(&primitive);
                    if (picture && way == 1 && pass == 0) {
                        Check(picture->Backdrop == ui::claRed, "the hand lies on the red board");
                    }
                }
                // The third way blends the picture itself, as over any backdrop.
                if (way == 2) BlendPictures(plan);
                painter.Paint(g, plan, {scale, part, nullptr, dpi, device ? canvas.Dc() : nullptr});
            }
        }
        const int apart = ColoursApart(byDevice, blendedOnDevice, width, height);
        std::printf("x%.1f: %d pixels apart kept and blended\n", static_cast<double>(scale), apart);
        Check(apart == 0, "the hand kept over its backdrop shows the pixels blending it shows");
        int outside = 0;
        int off = 0;
        int worst = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t a = byGdiplus.Pixel(x, y) & 0xFFFFFF;
                const std::uint32_t b = byDevice.Pixel(x, y) & 0xFFFFFF;
                const bool inside =
                    x >= part.left && x < part.right && y >= part.top && y < part.bottom;
                if (!inside) {
                    outside += a != b || (a != 0x808080 && a != 0x404040);
                    continue;
                }
                int most = 0;
                for (const int shift : {0, 8, 16}) {
                    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                                   static_cast<int>((b >> shift) & 0xFF)));
                }
                worst = std::max(worst, most);
                // Blending rounds a premultiplied pixel one way or the other.
                off += most > 1;
            }
        }
        std::printf(
            "x%.1f: %dx%d, %d pixels apart inside the clip (largest step %d), %d "
            "touched outside it\n",
            static_cast<double>(scale), width, height, off, worst, outside);
        Check(off == 0, "GDI paints the pixels GDI+ paints");
        Check(outside == 0, "nothing outside the clip");
    }
    // The board changing colour under the hand, back and forth and to a third colour:
    // each time, the kept hand shows what blending it shows.
    {
        constexpr float scale = 1.5f;
        const int width = static_cast<int>(std::ceil(designWidth * scale));
        const int height = static_cast<int>(std::ceil(designHeight * scale));
        const RECT all{0, 0, width, height};
        const ui::RectF dirty{0, 0, designWidth, designHeight};
        ui::win32::ScenePainter kept(fonts);
        for (const ui::TAlphaColor fill :
             {ui::claRed, ui::claYellow, ui::claRed, ui::claSkyblue, ui::claYellow}) {
            board->SetFill(fill);
            Canvas byKept(width, height);
            Canvas byBlend(width, height);
            for (Canvas* canvas : {&byKept, &byBlend}) {
                ui::win32::ScenePainter blending(fonts);
                ui::win32::ScenePainter& painter = canvas == &byKept ? kept : blending;
                Gdiplus::Graphics g(canvas->Dc());
                g.ScaleTransform(scale, scale);
                const ui::win32::ThemeMetrics theme(painter.Buttons(), scale, nullptr, 144);
                ui::PaintPlan plan = planner.Plan(*form, dirty, theme);
                if (canvas == &byBlend) BlendPictures(plan);
                painter.Paint(g, plan, {scale, all, nullptr, 144, canvas->Dc()});
            }
            const int apart = ColoursApart(byKept, byBlend, width, height);
            std::printf("board %08X: %d pixels apart kept and blended\n", fill, apart);
            Check(apart == 0, "the hand kept over a board of another colour looks blended");
        }
    }
}
