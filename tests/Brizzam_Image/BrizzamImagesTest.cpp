#include "BrizzamImages.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>

namespace {

std::uint32_t BigEndian(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

TEST(Pictures, AreEightBitRgbaPngsOfTheirSizesWithHardEdges) {
    struct Case {
        const ui::TPicture* picture;
        int width, height;
    };
    const Case cases[] = {
        {&images::LeftHandUp, 285, 269},
        {&images::RightHandUp, 231, 218},
        {&images::Logo, 285, 269},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture->Name));
        const unsigned char* d = c.picture->Data;
        ASSERT_GT(c.picture->Size, 33u);
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(d + 1), 3), "PNG");
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(d + 12), 4), "IHDR");
        EXPECT_EQ(BigEndian(d + 16), std::uint32_t(c.width));
        EXPECT_EQ(BigEndian(d + 20), std::uint32_t(c.height));
        EXPECT_EQ(d[24], 8) << "bit depth";
        EXPECT_EQ(d[25], 6) << "colour type: RGBA";

        const QImage image =
            QImage::fromData(d, int(c.picture->Size), "PNG").convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull());
        int partial = 0, transparent = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int a = qAlpha(image.pixel(x, y));
                partial += a != 0 && a != 255;
                transparent += a == 0;
            }
        }
        EXPECT_EQ(partial, 0) << "every alpha value is 0 or 255";
        EXPECT_GT(transparent, image.width() * image.height() / 10) << "a transparent background";
        for (QPoint corner :
             {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
              QPoint(image.width() - 1, image.height() - 1)}) {
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0);
        }
    }
}

}  // namespace
