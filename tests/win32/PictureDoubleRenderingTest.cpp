// The game's pictures as the Win32 host paints them with GDI+ on screens of more than
// one pixel per DP: drawn from their double renderings, shrunk, their outlines as
// sharp as the screen allows. Runs under Wine.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BrizzamImages.h"
#include "WineCheck.h"
#include "ui/Application.h"
#include "ui/Geometry.h"
#include "ui/Image.h"
#include "ui/ScenePlanner.h"
#include "ui/TextLayout.h"
#include "ui/VirtualClock.h"
#include "ui/win32/FontResolver.h"
#include "ui/win32/ScenePainter.h"
#include "ui/win32/ThemeMetrics.h"

// After GDI+ and the Windows types it needs.
#include <shlwapi.h>

namespace {

// The hand's box in the game's design.
constexpr ui::RectF handBox{50, 100, 250, 300};

// A device-pixel image, read out of a GDI+ bitmap as 0xAARRGGBB.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned> argb;
    [[nodiscard]] unsigned At(int x, int y) const {
        return argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
    }
};

Pixels Read(Gdiplus::Bitmap& bitmap, const RECT& area) {
    Pixels out;
    out.width = area.right - area.left;
    out.height = area.bottom - area.top;
    out.argb.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    Gdiplus::BitmapData data{};
    Gdiplus::Rect rect(area.left, area.top, out.width, out.height);
    if (bitmap.LockBits(&rect, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) !=
        Gdiplus::Ok) {
        return {};
    }
    for (int y = 0; y < out.height; ++y) {
        const auto* row = static_cast<const unsigned*>(data.Scan0) +
                          static_cast<std::ptrdiff_t>(y) * (data.Stride / 4);
        for (int x = 0; x < out.width; ++x) {
            out.argb[static_cast<std::size_t>(y * out.width + x)] = row[x];
        }
    }
    bitmap.UnlockBits(&data);
    return out;
}

int Luma(unsigned c) {
    return static_cast<int>(
        (299 * ((c >> 16) & 0xFF) + 587 * ((c >> 8) & 0xFF) + 114 * (c & 0xFF)) / 1000);
}

// Steps of more than half the range from a pixel to its right or lower neighbour:
// the outlines' edges, where a sharp picture turns from paper to ink at once and a
// blurred one takes two or three pixels.
int HardSteps(const Pixels& image) {
    constexpr int half = 128;
    int steps = 0;
    for (int y = 0; y + 1 < image.height; ++y) {
        for (int x = 0; x + 1 < image.width; ++x) {
            const int here = Luma(image.At(x, y));
            steps += std::abs(here - Luma(image.At(x + 1, y))) > half;
            steps += std::abs(here - Luma(image.At(x, y + 1))) > half;
        }
    }
    return steps;
}

// The hand's place in device pixels at a scale, as the host puts it.
RECT HandPixels(const ui::TPicture& picture, float scale) {
    const ui::PixelSize own = ui::PictureSize(picture);
    const ui::RectF box =
        ui::FitRect(handBox, static_cast<float>(own.Width), static_cast<float>(own.Height));
    return ui::win32::ThemeMetrics::PixelRect(box, scale);
}

// A window holding only the picture, painted as the host paints it at `scale` device
// pixels per DP onto a white bitmap: the picture's part of it.
Pixels Paint(const ui::TPicture& picture, float scale) {
    ui::VirtualClock clock;
    ui::TApplication app(clock, 1);
    ui::TForm* form = nullptr;
    app.CreateForm(form);
    form->SetClientSize(350, 450);
    auto* image = form->Add<ui::TImage>("image");
    image->SetBounds(handBox);
    image->SetBitmap(&picture);

    ui::win32::FontResolver fonts;
    ui::TextLayout layout(fonts);
    ui::ScenePlanner planner(layout);
    ui::win32::ScenePainter painter(fonts);
    const int width = static_cast<int>(std::ceil(350 * scale));
    const int height = static_cast<int>(std::ceil(450 * scale));
    Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
    const auto dpi = static_cast<UINT>(std::lround(96 * scale));
    {
        Gdiplus::Graphics g(&bitmap);
        g.Clear(Gdiplus::Color(255, 255, 255, 255));
        g.ScaleTransform(scale, scale);
        const ui::win32::ThemeMetrics theme(painter.Buttons(), scale, nullptr, dpi);
        painter.Paint(g, planner.Plan(*form, {0, 0, 350, 450}, theme),
                      {scale, RECT{0, 0, width, height}, nullptr, dpi});
    }
    return Read(bitmap, HandPixels(picture, scale));
}

}  // namespace

void RunChecks() {
    // The hand as it was before it had a double rendering: the same PNG alone.
    const ui::TPicture single{"single", images::LeftHandUp.Data, images::LeftHandUp.Size};

    // At one pixel per DP the double rendering is not needed: both are the same.
    const Pixels one = Paint(images::LeftHandUp, 1);
    const Pixels oneSingle = Paint(single, 1);
    Check(one.width == 250 && one.argb == oneSingle.argb, "at x1 the picture's own pixels");

    // At 1.5 and 2 the outlines are far sharper than the single picture enlarged.
    for (const float scale : {1.5f, 2.0f}) {
        const Pixels shown = Paint(images::LeftHandUp, scale);
        const Pixels enlarged = Paint(single, scale);
        const int steps = HardSteps(shown);
        const int blurred = HardSteps(enlarged);
        std::printf("x%.1f: %dx%d pixels, %d hard steps, %d with the single picture enlarged\n",
                    static_cast<double>(scale), shown.width, shown.height, steps, blurred);
        Check(shown.width == std::lround(250 * scale), "the box's device pixels");
        Check(steps > blurred * 3 / 2 && steps > 500, "sharp outlines");
    }

    // Where the box has exactly the double rendering's pixels (250 DP at 2.28), its
    // pixels reach the screen as they are, over the white board.
    const Pixels native = Paint(images::LeftHandUp, 570.0f / 250.0f);
    Gdiplus::Bitmap reference(570, 538, PixelFormat32bppARGB);
    {
        const ui::TPicture& twice = *images::LeftHandUp.Larger[0];
        IStream* stream = SHCreateMemStream(twice.Data, static_cast<UINT>(twice.Size));
        Gdiplus::Bitmap decoded(stream);
        Gdiplus::Graphics g(&reference);
        g.Clear(Gdiplus::Color(255, 255, 255, 255));
        g.DrawImage(&decoded, 0, 0, 570, 538);
        stream->Release();
    }
    const Pixels expected = Read(reference, RECT{0, 0, 570, 538});
    int off = 0;
    if (native.width == expected.width && native.height == expected.height) {
        for (std::size_t i = 0; i < expected.argb.size(); ++i) {
            for (const int shift : {0, 8, 16}) {
                const int a = static_cast<int>((native.argb[i] >> shift) & 0xFF);
                const int b = static_cast<int>((expected.argb[i] >> shift) & 0xFF);
                if (std::abs(a - b) > 8) {
                    ++off;
                    break;
                }
            }
        }
    }
    std::printf("x2.28: %dx%d pixels, %d of them off the double rendering\n", native.width,
                native.height, off);
    Check(native.width == 570 && native.height == 538 && off < 570 * 538 / 200,
          "the double rendering pixel for pixel");
}
