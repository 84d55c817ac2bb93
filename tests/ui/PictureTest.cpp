#include "ui/Picture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// The start of a PNG of the given size: signature and IHDR header, all that the size
// is read from.
struct PngHead {
    std::array<unsigned char, 24> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                        0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    PngHead(unsigned width, unsigned height) {
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
            bytes[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
        }
    }
};

// The hand picture's sizes, and one rendering at three times for a third density.
const PngHead oneHead{285, 269}, twoHead{570, 538}, threeHead{855, 807};
const ui::TPicture two{"@2x", twoHead.bytes.data(), twoHead.bytes.size()};
const ui::TPicture three{"@3x", threeHead.bytes.data(), threeHead.bytes.size()};
const ui::TPicture junk{"junk", reinterpret_cast<const unsigned char*>("not a png at all, no"), 20};
const ui::TPicture* const twoOnly[] = {&two};
// Out of order, with a rendering that is not a picture at all.
const ui::TPicture* const all[] = {&three, &junk, &two};
const ui::TPicture hand{"@1x", oneHead.bytes.data(), oneHead.bytes.size(), twoOnly};
const ui::TPicture handOfThree{"@1x", oneHead.bytes.data(), oneHead.bytes.size(), all};
const ui::TPicture alone{"@1x", oneHead.bytes.data(), oneHead.bytes.size()};

TEST(RenderingFor, TheSmallestThatIsNeverEnlargedElseTheLargest) {
    // The game's box for the hand: 285 x 269 fitted into 250 x 300 DP.
    constexpr float boxW = 250, boxH = 250 * 269.f / 285;
    struct Case {
        const ui::TPicture* picture;
        float width, height, scale;
        std::string expect;
    };
    const Case cases[] = {
        // At its own size on a screen of one pixel per DP: the picture itself.
        {&hand, 285, 269, 1, "@1x"},
        {&hand, boxW, boxH, 1, "@1x"},
        // A float hair over its size is still its size in whole pixels.
        {&hand, 285.004f, 269.004f, 1, "@1x"},
        // One pixel more, either way, and it would be enlarged.
        {&hand, 286, 270, 1, "@2x"},
        {&hand, 200, 300, 1, "@2x"},
        // Fractional and double densities take the double rendering, shrunk.
        {&hand, 285, 269, 1.25f, "@2x"},
        {&hand, boxW, boxH, 1.25f, "@2x"},
        {&hand, boxW, boxH, 1.5f, "@2x"},
        {&hand, 285, 269, 2, "@2x"},
        {&hand, boxW, boxH, 2, "@2x"},
        // More than the largest has: the largest, the least enlarged.
        {&hand, 285, 269, 2.5f, "@2x"},
        {&hand, boxW, boxH, 3, "@2x"},
        // A window shrunk to fit its screen by 0.8: the device scale is the product.
        {&hand, boxW, boxH, 1 * 0.8f, "@1x"},
        {&hand, 285, 269, 1.25f * 0.8f, "@1x"},
        {&hand, boxW, boxH, 1.5f * 0.8f, "@2x"},
        {&hand, boxW, boxH, 2 * 0.8f, "@2x"},
        // The logo's small box never needs more than the picture's own pixels.
        {&hand, 71, 67, 2, "@1x"},
        {&hand, 71, 67, 4, "@1x"},
        // Renderings in any order; one that is not a picture is never chosen.
        {&handOfThree, 285, 269, 1, "@1x"},
        {&handOfThree, 285, 269, 1.8f, "@2x"},
        {&handOfThree, 285, 269, 2.2f, "@3x"},
        {&handOfThree, 285, 269, 3, "@3x"},
        {&handOfThree, 285, 269, 4, "@3x"},
        // A picture with no other rendering is drawn as it is at every scale.
        {&alone, 285, 269, 1, "@1x"},
        {&alone, 285, 269, 2, "@1x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " DP at " << c.scale);
        EXPECT_EQ(ui::RenderingFor(*c.picture, c.width, c.height, c.scale).Name, c.expect);
    }
}

}  // namespace
