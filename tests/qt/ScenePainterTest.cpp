#include "ui/qt/ScenePainter.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "../ui/PictureMatch.h"
#include "RenderFixture.h"
#include "ui/qt/FontResolver.h"

namespace {

const QColor white(255, 255, 255);
const QColor yellow(255, 255, 0);
const QColor red(255, 0, 0);
const QColor navy(0, 0, 128);
const QColor skyblue(135, 206, 235);
const QColor purple(123, 63, 160);

// Probes 30 DP from the pie's centre, one per quadrant.
struct Quadrants {
    bool topRight, bottomRight, bottomLeft, topLeft;
    friend bool operator==(const Quadrants&, const Quadrants&) = default;
};
Quadrants YellowQuadrants(const QImage& image) {
    const double cx = 800 + 62.5;
    const double cy = 550 + 62.5;
    auto is = [&](double dx, double dy) { return Near(PixelAt(image, cx + dx, cy + dy), yellow); };
    return {is(30, -30), is(30, 30), is(-30, 30), is(-30, -30)};
}

// The plan as a screen of `size` shows it on a stage `scale` times the design,
// `originX` pixels from its left edge, the rest of the screen black.
QImage OnStage(ui::qt::ScenePainter& painter, const ui::PaintPlan& plan, qreal scale, int originX,
               QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.translate(originX, 0);
    p.scale(scale, scale);
    painter.Paint(p, plan);
    p.end();
    return image;
}

// Horizontal centre of the pixels of a colour in an area, in DP.
double CentreOf(const QImage& image, const ui::RectF& area, QColor colour) {
    const qreal dpr = image.devicePixelRatio();
    double sum = 0;
    int n = 0;
    const int right = std::min(image.width(), int(area.Right() * dpr));
    const int bottom = std::min(image.height(), int(area.Bottom() * dpr));
    for (int y = int(area.Top * dpr); y < bottom; ++y) {
        for (int x = int(area.Left * dpr); x < right; ++x) {
            if (Near(image.pixelColor(x, y), colour)) {
                sum += x / dpr;
                ++n;
            }
        }
    }
    return n ? sum / n : -1;
}

// The topmost row of a picture's box holding anything but white, and on which half.
enum class Side { Left, Right, None };
Side SideOfTopmostInk(const QImage& image, const ui::RectF& box) {
    const qreal dpr = image.devicePixelRatio();
    for (int y = int(box.Top * dpr); y < int(box.Bottom() * dpr); ++y) {
        for (int x = int(box.Left * dpr); x < int(box.Right() * dpr); ++x) {
            if (!Near(image.pixelColor(x, y), white, 30)) {
                return x / dpr < box.Left + box.Width / 2 ? Side::Left : Side::Right;
            }
        }
    }
    return Side::None;
}

class SceneRender : public RenderFixture, public ::testing::WithParamInterface<double> {};

TEST_P(SceneRender, StartSceneAtEveryScale) {
    const QImage image = Render(GetParam());
    ASSERT_EQ(image.width(), int(1000 * GetParam()));
    // Kept for a person to look at.
    const QString folder = QString::fromUtf8(PELORIN_RENDER_ARTIFACTS);
    ASSERT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
    const QString path = folder + QStringLiteral("/start-scene-x%1.png").arg(int(GetParam() * 10));
    EXPECT_TRUE(image.save(path)) << "could not write " << path.toStdString();

    EXPECT_TRUE(Near(PixelAt(image, 500, 300), white)) << "the white board";
    EXPECT_TRUE(Near(PixelAt(image, 500, 480), white));
    EXPECT_TRUE(Near(PixelAt(image, 0.2, 300), QColor(0, 0, 0), 90)) << "its thin black edge";

    EXPECT_EQ(YellowQuadrants(image), (Quadrants{true, false, false, false}))
        << "the yellow top-right quarter of the pie";

    const ui::RectF leftPicture{50, 100, 250, 300};
    const ui::RectF rightPicture{700, 100, 250, 300};
    EXPECT_GT(CountNear(image, leftPicture, purple, 30), 2000) << "a child in a purple top";
    EXPECT_GT(CountNear(image, rightPicture, purple, 30), 2000);
    EXPECT_EQ(SideOfTopmostInk(image, leftPicture), Side::Left) << "left hand up, seen from behind";
    EXPECT_EQ(SideOfTopmostInk(image, rightPicture), Side::Right);

    // Labels: navy text centred under each picture, and the heading across the top.
    EXPECT_GT(CountNear(image, {48, 408, 250, 58}, navy), 300);
    EXPECT_NEAR(CentreOf(image, {48, 408, 250, 58}, navy), 48 + 125, 6);
    EXPECT_NEAR(CentreOf(image, {704, 408, 250, 58}, navy), 704 + 125, 6);
    EXPECT_NEAR(CentreOf(image, {0, 0, 1001, 58}, navy), 500.5, 8);
    EXPECT_GT(CountNear(image, {792, 677, 125, 29}, skyblue), 60) << "the sky-blue caption";
    EXPECT_NEAR(CentreOf(image, {792, 677, 125, 29}, skyblue), 792 + 62.5, 6);

    // The logo is its picture, fitted to its box and centred: compared with the file,
    // inside the board's outline.
    const QImage logo(QStringLiteral(PELORIN_PICTURES "/Logo@2x.png"));
    ASSERT_FALSE(logo.isNull()) << "no " PELORIN_PICTURES "/Logo@2x.png";
    const double k = GetParam();
    const auto drawn = picture_match::Draw(logo, {2, 640, 71, 80}, k, white.rgb());
    const QRect logoArea(QPoint(int(std::ceil(2 * k)), int(std::ceil(640 * k))),
                         QPoint(int(73 * k) - 1, int(718 * k) - 1));
    const auto logoSeen = picture_match::Compare(
        drawn, [&](int x, int y) { return image.pixel(x, y); }, white.rgb(), logoArea);
    std::printf("logo at x%.1f: %.2f from its picture, %.2f from it moved\n", k,
                logoSeen.Difference, logoSeen.Moved);
    EXPECT_TRUE(logoSeen.Holds(picture_match::tolerance))
        << "the logo differs from its picture by " << logoSeen.Difference
        << ", from the picture moved by " << logoSeen.Moved;

    EXPECT_EQ(CountNear(image, {752, 591, 225, 56}, red, 30), 0) << "no Time Up";
    EXPECT_EQ(CountNear(image, {0, 0, 1000, 720}, red, 20), 0) << "no frame";
    EXPECT_EQ(CountNear(image, {0, 0, 780, 720}, yellow, 20), 0) << "no yellow card";
}

// The button's text, one phrase a line.
const QString buttonLines[] = {QStringLiteral("開始遊戲"), QStringLiteral("按要求舉手")};

// Where the dark ink of a line of text lies, in DP.
struct Ink {
    int pixels = 0;
    double left = 1e9;
    double right = -1e9;
};

TEST_P(SceneRender, ButtonTextStandsOnTwoLines) {
    const QImage image = Render(GetParam());
    const qreal dpr = image.devicePixelRatio();
    const ui::RectF button{310, 550, 385, 129};
    const auto lines = ButtonLines();
    ASSERT_EQ(lines.size(), 2u);
    auto boxOf = [&](int line) {
        const ui::RectF& b = lines[line].Box;
        return QRectF(b.Left, b.Top, b.Width, b.Height);
    };
    // Every dark pixel inside the button, clear of its panel's edge, lies in the band of
    // one line, and each line's ink is as wide as its own characters, centred.
    Ink ink[2];
    int stray = 0;
    const ui::RectF inside{button.Left + 4, button.Top + 4, button.Width - 8, button.Height - 8};
    for (int y = int(inside.Top * dpr); y < int(inside.Bottom() * dpr); ++y) {
        for (int x = int(inside.Left * dpr); x < int(inside.Right() * dpr); ++x) {
            if (!Near(image.pixelColor(x, y), QColor(0, 0, 0), 90)) continue;
            const QPointF at((x + 0.5) / dpr, (y + 0.5) / dpr);
            int line = 0;
            while (line < 2 && !boxOf(line).contains(at)) ++line;
            if (line == 2) {
                ++stray;
                continue;
            }
            ink[line].pixels += 1;
            ink[line].left = std::min(ink[line].left, at.x());
            ink[line].right = std::max(ink[line].right, at.x());
        }
    }
    EXPECT_EQ(stray, 0) << "ink outside the two lines' bands";
    const QFontMetricsF metrics(fonts.Font(lines[0].Font));
    for (int line = 0; line < 2; ++line) {
        SCOPED_TRACE(buttonLines[line].toStdString());
        EXPECT_EQ(lines[line].Text, buttonLines[line].toStdString());
        EXPECT_GT(ink[line].pixels, 300 * dpr * dpr);
        // The glyphs' side bearings keep the ink a little inside the characters' advance;
        // a character more or less on the line would change it by a whole 48 DP.
        const double advance = metrics.horizontalAdvance(buttonLines[line]);
        EXPECT_LE(ink[line].right - ink[line].left, advance);
        EXPECT_GE(ink[line].right - ink[line].left, advance - 16);
        EXPECT_NEAR((ink[line].left + ink[line].right) / 2, button.Left + button.Width / 2, 4);
    }
    // The style's panel has an outline: the board's white stops at the button's edge.
    const int outline = int(button.Width * GetParam()) -
                        CountNear(image, {button.Left, button.Top, button.Width, 1.5}, white, 10);
    EXPECT_GT(outline, int(300 * GetParam())) << "the style's panel, not bare board";
}

TEST_P(SceneRender, EdgesAreSharpAtDevicePixels) {
    // Across the pie's straight edge at 12 o'clock, yellow turns white within two
    // device pixels at any scale: the scene is drawn at the device's resolution.
    const QImage image = Render(GetParam());
    const int y = int((550 + 30) * GetParam());
    int blended = 0;
    for (int x = int(850 * GetParam()); x < int(875 * GetParam()); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (!Near(c, yellow, 12) && !Near(c, white, 12) && !Near(c, skyblue, 30)) ++blended;
    }
    EXPECT_LE(blended, 2);
}

INSTANTIATE_TEST_SUITE_P(Scales, SceneRender, ::testing::Values(1.0, 1.5, 2.0),
                         [](const auto& info) {
                             return "x" + std::to_string(int(info.param * 10));
                         });

using Scene = RenderFixture;

TEST_F(Scene, WedgeAnglesFillTheirQuadrants) {
    struct Case {
        float start, end;
        Quadrants expect;
    };
    // One case a line, so that the columns read as a table.
    // clang-format off
    const Case cases[] = {
        {0, -90, {true, false, false, false}},
        {-90, 0, {true, false, false, false}},
        {-90, 90, {true, true, false, false}},
        {-90, 180, {true, true, true, false}},
        {-90, 270, {true, true, true, true}},
        {-90, -90, {false, false, false, false}},
        {90, 180, {false, false, true, false}},
    };
    // clang-format on
    for (const Case& c : cases) {
        form->TimeLeftPie->SetStartAngle(c.start);
        form->TimeLeftPie->SetEndAngle(c.end);
        EXPECT_EQ(YellowQuadrants(Render()), c.expect) << c.start << " to " << c.end;
    }
}

// A wedge kept drawn over the board's white puts on screen exactly what drawing it there
// would: in the window, on a stage (1.5 times, moved off the screen's corner by whole
// pixels), shrunk, for the pie full as at the answer and part way round; and again when
// it comes back and is copied.
TEST_F(Scene, WedgeKeptOverItsBackdropLooksDrawn) {
    const auto render = [this](const ui::PaintPlan& plan, qreal scale, int originX) {
        return OnStage(painter, plan, scale, originX, {1920, 1080});
    };
    const auto withoutBackdrops = [](ui::PaintPlan plan) {
        for (ui::Primitive& primitive : plan.Primitives) {
            if (auto* wedge = std::get_if<ui::WedgeShape>(&primitive))
                wedge->Backdrop = ui::claNull;
        }
        return plan;
    };
    struct Case {
        qreal scale;
        int originX;
    };
    const Case cases[] = {{1, 0}, {1.5, 210}, {1.5, 0}, {0.8, 3}, {2, 17}, {0.965, 0}, {0.965, 5}};
    // The pie full as at the answer, and part way round.
    for (const float end : {270.0F, 45.0F}) {
        form->TimeLeftPie->SetStartAngle(-90);
        form->TimeLeftPie->SetEndAngle(end);
        // What the paint puts down up to the pie and the pie itself: the text drawn
        // later has no part in the wedge's pixels.
        ui::PaintPlan plan = Plan(1);
        const auto at = std::find_if(plan.Primitives.begin(), plan.Primitives.end(),
                                     [](const ui::Primitive& primitive) {
                                         return std::holds_alternative<ui::WedgeShape>(primitive);
                                     });
        ASSERT_NE(at, plan.Primitives.end());
        plan.Primitives.erase(std::next(at), plan.Primitives.end());
        ASSERT_EQ(std::get<ui::WedgeShape>(plan.Primitives.back()).Backdrop, ui::claWhite)
            << "the pie lies on the board";
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "to " << end << " at x" << c.scale << " from " << c.originX);
            const QImage drawn = render(withoutBackdrops(plan), c.scale, c.originX);
            // Seen once it is drawn; seen again, kept and copied; then copied.
            EXPECT_TRUE(render(plan, c.scale, c.originX) == drawn);
            EXPECT_TRUE(render(plan, c.scale, c.originX) == drawn) << "kept";
            EXPECT_TRUE(render(plan, c.scale, c.originX) == drawn) << "copied again";
        }
        EXPECT_TRUE(YellowQuadrants(render(plan, 1, 0)).topRight) << "the wedge is drawn";
    }
}

// "Time Up" on a projector's stage, too large for the raster engine's own glyph cache,
// is kept drawn and copied when it comes back over the full pie: what reaches the
// screen is what drawing it there puts, at every scale and place.
TEST_F(Scene, LargeLineKeptLooksDrawn) {
    form->btnStartClick(form->btnStart);
    AdvanceMs(1000 + 5750);
    const ui::PaintPlan plan = Plan(1);
    const auto render = [this, &plan](qreal scale, int originX) {
        return OnStage(painter, plan, scale, originX, {3840, 2160});
    };
    struct Case {
        qreal scale;
        int originX;
    };
    for (const Case c : {Case{1.5, 210}, Case{1.5, 0}, Case{2, 17}, Case{3, 420}, Case{1, 0}}) {
        SCOPED_TRACE(testing::Message() << "at x" << c.scale << " from " << c.originX);
        const QImage drawn = render(c.scale, c.originX);
        const auto s = static_cast<float>(c.scale);
        EXPECT_GT(
            CountNear(drawn, {752 * s + static_cast<float>(c.originX), 591 * s, 225 * s, 56 * s},
                      red, 30),
            200)
            << "Time Up is drawn";
        EXPECT_TRUE(render(c.scale, c.originX) == drawn) << "kept";
        EXPECT_TRUE(render(c.scale, c.originX) == drawn) << "copied again";
    }
}

TEST_F(Scene, AnsweredRoundShowsTimeUpTheAnswerAndAFullPie) {
    form->btnStartClick(form->btnStart);
    AdvanceMs(1000 + 5750);
    const QImage image = Render();
    EXPECT_GT(CountNear(image, {752, 591, 225, 56}, red, 30), 200) << "Time Up";
    EXPECT_EQ(YellowQuadrants(image), (Quadrants{true, true, true, true}));
    const ui::TImage* answer = form->mySelect == 1 ? form->imgLeft : form->imgRight;
    EXPECT_GT(CountNear(image, answer->AbsoluteRect(), purple, 30), 2000);
    const ui::TImage* other = form->mySelect == 1 ? form->imgRight : form->imgLeft;
    EXPECT_EQ(CountNear(image, other->AbsoluteRect(), purple, 30), 0);
}

TEST_F(Scene, FrameIsAYellowCardWithARedEdgeBehindThePicture) {
    form->imgLeftClick(form->imgLeft);
    const QImage image = Render();
    EXPECT_TRUE(Near(PixelAt(image, 42, 300), red, 20)) << "left edge, 5 DP thick, inside the box";
    EXPECT_TRUE(Near(PixelAt(image, 46, 300), yellow, 20));
    EXPECT_TRUE(Near(PixelAt(image, 70, 110), yellow, 20)) << "through the picture's transparency";
    EXPECT_TRUE(Near(PixelAt(image, 200, 517), red, 20)) << "bottom edge at 90 + 430";
    EXPECT_GT(CountNear(image, {50, 100, 250, 300}, purple, 30), 2000) << "the picture over it";
    EXPECT_GT(CountNear(image, {48, 408, 250, 58}, navy), 300) << "the label over it too";
}

TEST_F(Scene, OnlyTheBoardFollowsAResize) {
    form->SetClientSize(1400, 900);
    const QImage image = Render();
    EXPECT_TRUE(Near(PixelAt(image, 1300, 850), white));
    EXPECT_TRUE(Near(PixelAt(image, 1399.5, 450), QColor(0, 0, 0), 90)) << "the edge moved out";
    EXPECT_EQ(YellowQuadrants(image), (Quadrants{true, false, false, false}));
    EXPECT_GT(CountNear(image, {48, 408, 250, 58}, navy), 300);
}

}  // namespace

// Lines are drawn from glyphs shaped once; what reaches the pixels must be what
// QPainter's own drawText puts there, at fractional places and every scale, the
// second time (from the kept shaping) as the first.
TEST_F(Scene, TextLinesAreDrawnAsDrawTextDrawsThem) {
    std::vector<ui::TextLine> lines;
    for (const ui::Primitive& primitive : Plan().Primitives) {
        if (const auto* line = std::get_if<ui::TextLine>(&primitive)) lines.push_back(*line);
    }
    lines.push_back(ui::TextLine{"Time Up", {"Arial", 48}, ui::claBlack, {0, 0, 200, 56}, 44});
    ASSERT_GE(lines.size(), 4u);
    struct Place {
        float dx, dy;
        qreal dpr;
    };
    for (const Place place : {Place{0, 0, 1.0}, Place{0.625F, 0.4F, 1.0}, Place{0.3F, 0.5F, 1.5},
                              Place{0.7F, 0, 1.25}, Place{0, 0, 2.0}}) {
        for (ui::TextLine line : lines) {
            SCOPED_TRACE(line.Text + " at ratio " + std::to_string(place.dpr));
            // Each line alone, near the image's origin.
            const float left = 5 + place.dx;
            const float baseline = line.Baseline - line.Box.Top + 5 + place.dy;
            line.Box = {left, baseline - (line.Baseline - line.Box.Top), line.Box.Width,
                        line.Box.Height};
            line.Baseline = baseline;
            auto blank = [&] {
                QImage image(
                    (QSizeF(line.Box.Width + 10, line.Box.Height + 20) * place.dpr).toSize(),
                    QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(place.dpr);
                image.fill(Qt::white);
                return image;
            };
            QImage expected = blank();
            {
                QPainter p(&expected);
                p.setRenderHint(QPainter::Antialiasing, true);
                p.setRenderHint(QPainter::TextAntialiasing, true);
                p.setFont(fonts.Font(line.Font));
                p.setPen(QColor::fromRgba(static_cast<QRgb>(line.Color)));
                p.drawText(QPointF(line.Box.Left, line.Baseline),
                           QString::fromStdString(line.Text));
            }
            ui::PaintPlan plan;
            plan.Clip = {0, 0, line.Box.Width + 10, line.Box.Height + 20};
            plan.Primitives.emplace_back(line);
            for (int time = 1; time <= 2; ++time) {
                QImage drawn = blank();
                {
                    QPainter p(&drawn);
                    painter.Paint(p, plan);
                }
                int ink = 0;
                for (int y = 0; y < drawn.height(); ++y) {
                    for (int x = 0; x < drawn.width(); ++x) ink += drawn.pixel(x, y) != 0xffffffffU;
                }
                EXPECT_GT(ink, 100) << "drawing number " << time << " has no text";
                EXPECT_TRUE(drawn == expected) << "drawing number " << time;
            }
        }
    }
}
