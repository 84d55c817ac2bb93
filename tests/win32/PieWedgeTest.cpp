// The pie wedge as the Win32 host paints it with GDI+, over sweeps from an empty
// wedge to a full disc both ways, checked against the model's own idea of the wedge
// at sample points clear of its edges. Runs under Wine, whose GDI+ once overflowed
// the stack on some of these sweeps: a crash fails the test as surely as a wrong pixel.

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "WineCheck.h"
#include "ui/Application.h"
#include "ui/Geometry.h"
#include "ui/ScenePlanner.h"
#include "ui/Shapes.h"
#include "ui/TextLayout.h"
#include "ui/VirtualClock.h"
#include "ui/win32/FontResolver.h"
#include "ui/win32/ScenePainter.h"
#include "ui/win32/ThemeMetrics.h"

namespace {

constexpr int canvas = 240;
constexpr ui::RectF pieBox{100, 50, 125, 125};
// Sample points this far (degrees, DP) from the wedge's edges are not judged.
constexpr double angleMargin = 3;
constexpr double radiusFraction = 0.6;

bool IsYellow(const Gdiplus::Color& c) { return c.GetR() > 200 && c.GetG() > 200 && c.GetB() < 80; }
bool IsWhite(const Gdiplus::Color& c) { return c.GetR() > 235 && c.GetG() > 235 && c.GetB() > 235; }

// Degrees from `a` to the nearest edge of the wedge [start, start + sweep].
double DistanceToEdge(double a, double start, double sweep) {
    auto gap = [](double x, double y) {
        double d = std::fmod(std::abs(x - y), 360.0);
        return d > 180 ? 360 - d : d;
    };
    return std::min(gap(a, start), gap(a, start + sweep));
}

}  // namespace

void RunChecks() {
    ui::VirtualClock clock;
    ui::TApplication app(clock, 1);
    ui::TForm* form = nullptr;
    app.CreateForm(form);
    form->SetClientSize(canvas, canvas);
    auto* pie = form->Add<ui::TPie>("pie");
    pie->SetBounds(pieBox);
    pie->SetFill(ui::claYellow);
    pie->SetStroke({ui::claSkyblue, 1});

    std::vector<float> sweeps;
    for (int i = -3600; i <= 3600; i += 7) sweeps.push_back(static_cast<float>(i) / 10.0f);
    // Slivers and near-full turns, where curve flattening is most fragile, and odd
    // sweeps as animation frames produce them; the same every run.
    for (int i = 1; i <= 400; ++i) {
        const float sliver = static_cast<float>(i) * 1e-4f;
        for (const float s : {sliver, -sliver, 360 - sliver, sliver - 360}) sweeps.push_back(s);
    }
    for (int i = 0; i <= 600; ++i) {
        const float sliver = 1e-7f * std::pow(10.0f, static_cast<float>(i) / 120.0f);
        sweeps.push_back(sliver);
        sweeps.push_back(360 - sliver);
    }
    std::mt19937 random(1);
    std::uniform_real_distribution<float> tiny(1e-7f, 0.1f);
    std::uniform_real_distribution<float> any(-360, 360);
    for (int i = 0; i < 1500; ++i) {
        sweeps.push_back(tiny(random));
        sweeps.push_back(any(random));
    }

    ui::win32::FontResolver fonts;
    ui::TextLayout layout(fonts);
    ui::ScenePlanner planner(layout);
    ui::win32::ScenePainter painter(fonts);
    Gdiplus::Bitmap bitmap(canvas, canvas, PixelFormat32bppARGB);
    const double cx = pieBox.Left + pieBox.Width / 2;
    const double cy = pieBox.Top + pieBox.Height / 2;
    const double r = pieBox.Width / 2 * radiusFraction;
    int checked = 0;
    int wrong = 0;
    for (const float sweep : sweeps) {
        const float start = -90;
        pie->SetStartAngle(start);
        pie->SetEndAngle(start + sweep);
        {
            Gdiplus::Graphics g(&bitmap);
            g.Clear(Gdiplus::Color(255, 255, 255, 255));
            const ui::win32::ThemeMetrics theme(painter.Buttons(), 1, nullptr, 96);
            painter.Paint(g, planner.Plan(*form, {0, 0, canvas, canvas}, theme),
                          {1, RECT{0, 0, canvas, canvas}, nullptr, 96});
        }
        for (int degrees = 0; degrees < 360; degrees += 5) {
            // A full disc keeps its edge from the centre to where its arc starts.
            if (DistanceToEdge(degrees, start, ui::PieSweep(start, start + sweep)) < angleMargin) {
                continue;
            }
            const double a = degrees * std::numbers::pi / 180;
            const ui::PointF p{static_cast<float>(cx + r * std::cos(a)),
                               static_cast<float>(cy + r * std::sin(a))};
            const bool inside = ui::WedgeContains(pieBox, start, start + sweep, p);
            Gdiplus::Color c;
            bitmap.GetPixel(static_cast<INT>(p.X), static_cast<INT>(p.Y), &c);
            ++checked;
            if (inside ? !IsYellow(c) : !IsWhite(c)) {
                if (++wrong <= 10) {
                    std::printf("sweep %.4f: at %d degrees expected %s, got %02x%02x%02x\n", sweep,
                                degrees, inside ? "yellow" : "white", c.GetR(), c.GetG(), c.GetB());
                }
            }
        }
    }
    std::printf("%zu sweeps, %d points checked\n", sweeps.size(), checked);
    Check(checked > 0 && wrong == 0, "every point of every sweep on its side of the wedge's edge");
}
