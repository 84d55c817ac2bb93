// The game's pictures on screens of more than one pixel per DP: drawn from their
// double renderings, shrunk, their outlines as sharp as the screen allows.

#include <QDir>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "BrizzamImages.h"
#include "RenderFixture.h"
#include "ui/Geometry.h"

namespace {

QImage Decoded(const ui::TPicture& picture) {
    return QImage::fromData(picture.Data, static_cast<int>(picture.Size), "PNG")
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// `picture` shrunk or enlarged to `size` with a good filter, over the white board.
QImage OverWhite(const ui::TPicture& picture, QSize size) {
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0,
                Decoded(picture).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return out;
}

int Luma(QRgb c) { return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000; }

// Steps of more than half the range from a pixel to its right or lower neighbour:
// the outlines' edges, where a sharp picture turns from paper to ink at once and a
// blurred one takes two or three pixels.
int HardSteps(const QImage& image) {
    constexpr int half = 128;
    int steps = 0;
    for (int y = 0; y + 1 < image.height(); ++y) {
        for (int x = 0; x + 1 < image.width(); ++x) {
            const int here = Luma(image.pixel(x, y));
            steps += std::abs(here - Luma(image.pixel(x + 1, y))) > half;
            steps += std::abs(here - Luma(image.pixel(x, y + 1))) > half;
        }
    }
    return steps;
}

// The plan without its text and button: Qt rasterizes large glyphs on a scaled
// painter a little differently the first time than later (antialiasing only), which
// would make a comparison of two paints depend on which ran first.
ui::PaintPlan WithoutText(ui::PaintPlan plan) {
    std::erase_if(plan.Primitives, [](const ui::Primitive& p) {
        return std::holds_alternative<ui::TextLine>(p) ||
               std::holds_alternative<ui::ButtonPanel>(p);
    });
    return plan;
}

class PictureRender : public RenderFixture {
protected:
    // The left hand's place on the rendered image, in device pixels, as the host puts
    // it: on whole pixels, the box's size rounded.
    QRect LeftHandPixels(qreal dpr) {
        const ui::PixelSize own = ui::PictureSize(images::LeftHandUp);
        const ui::RectF box =
            ui::FitRect(form->imgLeft->AbsoluteRect(), static_cast<float>(own.Width),
                        static_cast<float>(own.Height));
        const auto at = [dpr](float dp) { return static_cast<int>(std::lround(dp * dpr)); };
        return {at(box.Left), at(box.Top), at(box.Width), at(box.Height)};
    }
    void Keep(const QImage& image, const QString& name) {
        const QString folder = QString::fromUtf8(PELORIN_RENDER_ARTIFACTS);
        ASSERT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
        EXPECT_TRUE(image.save(folder + "/" + name + ".png")) << name.toStdString();
    }
};

// Where the box has exactly the double rendering's pixels (250 DP at 2.28 device
// pixels per DP is 570 pixels), the screen shows that rendering pixel for pixel.
TEST_F(PictureRender, DoubleRenderingAtItsOwnSizeIsShownPixelForPixel) {
    const ui::TPicture& twice = *images::LeftHandUp.Larger[0];
    const ui::PixelSize size = ui::PictureSize(twice);
    const qreal dpr = 570.0 / 250.0;
    const QRect place = LeftHandPixels(dpr);
    ASSERT_EQ(place.size(), QSize(size.Width, size.Height));
    const QImage shown = Render(dpr).copy(place).convertToFormat(QImage::Format_ARGB32);
    const QImage expected = OverWhite(twice, place.size()).convertToFormat(QImage::Format_ARGB32);
    int different = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x)
            different += shown.pixel(x, y) != expected.pixel(x, y);
    }
    EXPECT_EQ(different, 0) << "of " << place.width() * place.height() << " pixels";
}

// At twice the density the outlines turn from paper to ink as abruptly as in the
// double rendering shrunk to the box, and far more so than the single one enlarged
// (how the picture looked before it had a double rendering).
TEST_F(PictureRender, OutlinesAreSharpAtTwiceTheDensity) {
    for (const qreal dpr : {1.5, 2.0}) {
        SCOPED_TRACE(dpr);
        const QRect place = LeftHandPixels(dpr);
        const QImage shown = Render(dpr).copy(place);
        const QImage sharp = OverWhite(*images::LeftHandUp.Larger[0], place.size());
        const QImage blurred = OverWhite(images::LeftHandUp, place.size());
        Keep(shown, QStringLiteral("left-hand-x%1").arg(int(dpr * 10)));
        Keep(blurred, QStringLiteral("left-hand-x%1-enlarged").arg(int(dpr * 10)));
        const int steps = HardSteps(shown);
        std::printf("x%.1f: %d hard steps shown, %d in the double rendering, %d enlarged\n", dpr,
                    steps, HardSteps(sharp), HardSteps(blurred));
        EXPECT_GE(steps, HardSteps(sharp) * 9 / 10);
        EXPECT_GT(steps, HardSteps(blurred) * 3 / 2);
    }
}

}  // namespace

// Pictures made ready on another thread before the first paint are the ones the paint
// would have made itself; made for another scale than the paint's, they are made
// again for the paint's.
TEST_F(PictureRender, PicturesPreparedAheadAreDrawnAsIfMadeByThePaint) {
    for (const qreal dpr : {1.0, 1.5}) {
        SCOPED_TRACE(dpr);
        const QImage expected = RenderPlan(WithoutText(Plan(dpr)), dpr);
        for (const qreal prepared : {dpr, dpr * 2}) {
            ui::qt::ScenePainter fresh(fonts);
            const ui::RectF client{0, 0, form->ClientWidth(), form->ClientHeight()};
            const std::vector<ui::PictureDraw> pictures =
                ui::ScenePlanner::PlanPictures(*form, client, static_cast<float>(prepared));
            ASSERT_EQ(pictures.size(), 3u) << "both hands and the logo";
            fresh.Prefetch(pictures, prepared);
            QImage image(expected.size(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(dpr);
            image.fill(Qt::black);
            {
                QPainter p(&image);
                fresh.Paint(p, WithoutText(Plan(dpr)));
            }
            EXPECT_TRUE(image == expected) << "prepared at " << prepared;
        }
    }
}

// A picture kept drawn over what lies beneath it puts on screen exactly what blending
// it there would: over the board's white at every density and in a window shrunk to fit
// a small screen, over the yellow frame a click puts behind it, and over the white
// again once the frame is gone.
TEST_F(PictureRender, PictureKeptOverItsBackdropLooksBlended) {
    const auto backdrops = [](const ui::PaintPlan& plan) {
        std::vector<ui::TAlphaColor> colours;
        for (const ui::Primitive& primitive : plan.Primitives) {
            if (const auto* picture = std::get_if<ui::PictureDraw>(&primitive)) {
                colours.push_back(picture->Backdrop);
            }
        }
        return colours;
    };
    const auto withoutBackdrops = [](ui::PaintPlan plan) {
        for (ui::Primitive& primitive : plan.Primitives) {
            if (auto* picture = std::get_if<ui::PictureDraw>(&primitive)) {
                picture->Backdrop = ui::claNull;
            }
        }
        return plan;
    };
    const auto expectBlended = [&](qreal dpr, qreal shrink) {
        const ui::PaintPlan plan = WithoutText(Plan(dpr));
        const QImage copied = RenderPlan(plan, dpr, shrink);
        EXPECT_TRUE(copied == RenderPlan(withoutBackdrops(plan), dpr, shrink));
        EXPECT_TRUE(copied == RenderPlan(plan, dpr, shrink)) << "drawn again from the kept copy";
        return backdrops(plan);
    };
    using Colours = std::vector<ui::TAlphaColor>;
    const Colours onBoard{ui::claWhite, ui::claWhite, ui::claNull};
    for (const qreal dpr : {1.0, 1.25, 1.5, 2.0}) {
        for (const qreal shrink : {1.0, 0.8}) {
            SCOPED_TRACE(testing::Message() << "x" << dpr << ", shrunk to " << shrink);
            EXPECT_EQ(expectBlended(dpr, shrink), onBoard);
        }
    }
    form->imgLeftClick(form->imgLeft);
    EXPECT_EQ(expectBlended(1.5, 1), (Colours{ui::claYellow, ui::claWhite, ui::claNull}))
        << "the left hand in its frame";
    form->imgLeftClick(form->imgRight);
    EXPECT_EQ(expectBlended(1.5, 1), (Colours{ui::claWhite, ui::claYellow, ui::claNull}))
        << "the frame behind the right hand";
    form->OptBox->SetVisible(false);
    EXPECT_EQ(expectBlended(1.5, 1), onBoard) << "the frame gone";
}
