/*
 * Checks the embedded pictures at two levels: the raw PNG header bytes, and the pixels Qt decodes
 * from them. The first test pins sizes, pixel format and hard-edged transparency for each picture
 * and its double-density rendering. The second shrinks each double to the picture's size and
 * compares shapes and colours, then compares two different hands to show that the shape measure
 * can fail.
 */
#include "BrizzamImages.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Reads four bytes, as PNG stores its integers: 00 00 01 1D gives 256 + 29 = 285. Widening before
// the shift keeps a high first byte out of an int's sign bit.
std::uint32_t BigEndian(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Data that does not decode gives a null image. ARGB32 is not premultiplied, so colours can be
// compared without alpha scaled into them.
QImage Decoded(const ui::TPicture& picture) {
    return QImage::fromData(picture.Data, int(picture.Size), "PNG")
        .convertToFormat(QImage::Format_ARGB32);
}

TEST(Pictures, AreEightBitRgbaPngsOfTheirSizesWithHardEdges) {
    struct Case {
        const ui::TPicture* picture;
        int width, height;
    };
    // Each picture, then its rendering for screens of twice the density.
    const Case cases[] = {
        {&images::LeftHandUp, 285, 269},  {images::LeftHandUp.Larger[0], 570, 538},
        {&images::RightHandUp, 231, 218}, {images::RightHandUp.Larger[0], 462, 436},
        {&images::Logo, 285, 269},        {images::Logo.Larger[0], 570, 538},
    };
    for (const ui::TPicture* picture : {&images::LeftHandUp, &images::RightHandUp, &images::Logo}) {
        EXPECT_EQ(picture->Larger.size(), 1u) << picture->Name;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture->Name));
        const unsigned char* d = c.picture->Data;
        // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes, so the fixed offsets read
        // below stay inside the data.
        ASSERT_GT(c.picture->Size, 33u);
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(d + 1), 3), "PNG");
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(d + 12), 4), "IHDR");
        EXPECT_EQ(BigEndian(d + 16), std::uint32_t(c.width));
        EXPECT_EQ(BigEndian(d + 20), std::uint32_t(c.height));
        EXPECT_EQ(d[24], 8) << "bit depth";
        EXPECT_EQ(d[25], 6) << "colour type: RGBA";

        const QImage image = Decoded(*c.picture);
        ASSERT_FALSE(image.isNull());
        int partial = 0, transparent = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int a = qAlpha(image.pixel(x, y));
                // Counts pixels that are neither fully clear nor fully opaque; a single one, as a
                // smoothed edge would leave, fails the test.
                partial += a != 0 && a != 255;
                transparent += a == 0;
            }
        }
        EXPECT_EQ(partial, 0) << "every alpha value is 0 or 255";
        // For a 285 by 269 picture that is 76665 / 10, so more than 7666 pixels must be clear.
        EXPECT_GT(transparent, image.width() * image.height() / 10) << "a transparent background";
        for (QPoint corner :
             {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
              QPoint(image.width() - 1, image.height() - 1)}) {
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0);
        }
    }
}

// The double rendering is the same drawing as the picture, not a neighbour's: shrunk
// by half, its shape covers the picture's, and its colours match where both are drawn.
TEST(Pictures, DoubleRenderingIsTheSameDrawing) {
    const ui::TPicture* pictures[] = {&images::LeftHandUp, &images::RightHandUp, &images::Logo};
    for (const ui::TPicture* picture : pictures) {
        SCOPED_TRACE(std::string(picture->Name));
        ASSERT_FALSE(picture->Larger.empty());
        const QImage one = Decoded(*picture);
        // Smooth scaling blends neighbouring pixels, so the hard edges of the double come out with
        // partial alpha here.
        const QImage two = Decoded(*picture->Larger[0])
                               .scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        ASSERT_EQ(two.size(), one.size());
        int both = 0, either = 0, colourOff = 0;
        for (int y = 0; y < one.height(); ++y) {
            for (int x = 0; x < one.width(); ++x) {
                const QRgb a = one.pixel(x, y), b = two.pixel(x, y);
                // The picture itself has only 0 and 255, while the shrunk double counts as drawn
                // from half opacity up, which keeps its blended edge near the true outline.
                const bool inA = qAlpha(a) == 255, inB = qAlpha(b) >= 128;
                both += inA && inB;
                either += inA || inB;
                // Blended edge pixels are left out of the colour comparison. The three channel
                // differences are summed: 40 in each makes 120 and still passes, 121 counts as
                // off.
                if (inA && inB && qAlpha(b) == 255) {
                    colourOff += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                                     std::abs(qBlue(a) - qBlue(b)) >
                                 120;
                }
            }
        }
        ASSERT_GT(either, 0);
        // Pixels drawn in both over pixels drawn in either: 1 for identical shapes, lower for any
        // part that only one of them has.
        EXPECT_GT(double(both) / either, 0.97) << "the shapes overlap";
        EXPECT_LT(double(colourOff) / both, 0.05) << "the colours agree";
    }
    // And the hands are told apart: the left one's double is not the right one's.
    const QImage left = Decoded(images::LeftHandUp);
    // Stretched to the left hand's size whatever its proportions, so that the pixels pair up and
    // only the shape can tell the two apart.
    const QImage right = Decoded(*images::RightHandUp.Larger[0]).scaled(left.size());
    int both = 0, either = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const bool inA = qAlpha(left.pixel(x, y)) == 255,
                       inB = qAlpha(right.pixel(x, y)) >= 128;
            both += inA && inB;
            either += inA || inB;
        }
    }
    EXPECT_LT(double(both) / either, 0.9);
}

}  // namespace
