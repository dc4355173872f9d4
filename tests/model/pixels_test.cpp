// Pixel access, premultiplying and the scan-line flood fill on images.
#include <gtest/gtest.h>

#include <string>

#include "core/Retained.h"
#include "model/ZKGraphics.h"
#include "render/Image.h"

using namespace eng;

namespace {
// An image from rows of characters: '#' outline, '.' open, anything else left clear.
Retained<Image> picture(const std::vector<std::string>& rows) {
    // The first row sets the width for the whole picture, so there must be at least one row and no
    // row may be shorter than it. Seven rows of ten characters give an image 10 wide and 7 high.
    Retained<Image> img = Image::create(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[0].size()); ++x)
            img->setPixel(x, y, rows[y][x] == '#' ? Color4B(0, 0, 0, 255) : Color4B(255, 255, 255, 255));
    return img;
}
// Turns an image back into characters so that a failed comparison prints as a picture. Opaque
// pixels without red and green become '#', full red without green becomes 'R', and the rest, white
// included, becomes '.'. Blue is not looked at.
std::vector<std::string> rowsOf(Image* img) {
    std::vector<std::string> out;
    for (int y = 0; y < img->height(); ++y) {
        std::string row;
        for (int x = 0; x < img->width(); ++x) {
            Color4B c = img->pixel(x, y);
            row += c.r == 0 && c.a == 255 && c.g == 0 ? '#' : (c.r == 255 && c.g == 0 ? 'R' : '.');
        }
        out.push_back(row);
    }
    return out;
}
const Color4B kRed(255, 0, 0, 255);
const Color4B kBlack(0, 0, 0, 255);
}  // namespace

TEST(ZKGraphicsPixels, PointColoursAndPackedValue) {
    Retained<Image> img = Image::create(3, 2);
    ZKGraphics::setPointColor(img.get(), 2, 1, Color4B(1, 2, 3, 4));
    Color4B c;
    ZKGraphics::getPointColor(img.get(), 2, 1, c);
    EXPECT_EQ(c, Color4B(1, 2, 3, 4));
    // Pixels are stored row by row with four bytes each: (2 + 1 × 3) × 4 = 20 is the red byte of
    // pixel (2, 1).
    EXPECT_EQ(img->data()[(2 + 1 * 3) * 4], 1);
    // Red sits in the lowest byte and alpha in the highest: 1 + (2 << 8) + (3 << 16) + (4 << 24) =
    // 0x04030201.
    EXPECT_EQ(ZKGraphics::getImagePointColor(img.get(), 2, 1), 0x04030201u);
    ZKGraphics::setPointColor(img.get(), 3, 0, kRed);  // outside: ignored
    // c still holds 1, 2, 3, 4 from the first read, so the zeros show that a read outside the
    // image overwrites the output.
    ZKGraphics::getPointColor(img.get(), -1, 0, c);
    EXPECT_EQ(c, Color4B(0, 0, 0, 0));
}

TEST(ZKGraphicsPixels, ToleranceIsTheSumOfChannelDifferences) {
    const ZKGraphics::Colours list = {{10, 10, 10, 255}, {200, 0, 0, 255}};
    // The differences to the first colour are 2 + 1 + 0 + 0 = 3, which equals the tolerance and
    // still matches. One more step of green on the next line gives 4 and fails.
    EXPECT_TRUE(ZKGraphics::ccc4BEqual({12, 11, 10, 255}, list, 3));
    EXPECT_FALSE(ZKGraphics::ccc4BEqual({12, 12, 10, 255}, list, 3));
    EXPECT_TRUE(ZKGraphics::ccc4BEqual({200, 0, 0, 255}, list, 0));
    // An empty list matches nothing, however wide the tolerance.
    EXPECT_FALSE(ZKGraphics::ccc4BEqual({0, 0, 0, 0}, {}, 1000));
}

TEST(ZKGraphicsPixels, PremultiplyAndBackTruncate) {
    Retained<Image> img = Image::create(3, 1);
    img->setPixel(0, 0, {255, 128, 10, 128});
    img->setPixel(1, 0, {90, 90, 90, 0});
    img->setPixel(2, 0, {200, 100, 0, 255});
    ZKGraphics::blendAlpha(img.get());
    // 128 × 128 / 255 = 64.25 gives 64, and 10 × 128 / 255 = 5.02 gives 5. Alpha itself is
    // unchanged.
    EXPECT_EQ(img->pixel(0, 0), Color4B(128, 64, 5, 128));
    EXPECT_EQ(img->pixel(1, 0), Color4B(0, 0, 0, 0));
    EXPECT_EQ(img->pixel(2, 0), Color4B(200, 100, 0, 255));
    // Blending has cleared this pixel, so its colour is put back to show that unblending skips
    // alpha 0, where a division would be by zero.
    img->setPixel(1, 0, {90, 90, 90, 0});
    ZKGraphics::unblendAlpha(img.get());
    // The way back loses up to a step: 64 × 255 / 128 = 127.5 gives 127, not 128, and 5 × 255 /
    // 128 = 9.96 gives 9, not 10.
    EXPECT_EQ(img->pixel(0, 0), Color4B(255, 127, 9, 128));
    EXPECT_EQ(img->pixel(1, 0), Color4B(90, 90, 90, 0));  // alpha 0 left as it is
    EXPECT_EQ(img->pixel(2, 0), Color4B(200, 100, 0, 255));  // opaque pixels keep their colour
}

TEST(ZKGraphicsFill, FillsInsideAClosedOutlineOnly) {
    Retained<Image> img = picture({
        "..........",
        ".######...",
        ".#....#...",
        ".#.....#..",
        ".#....#...",
        ".######...",
        "..........",
    });
    // The arguments are the seed, the paint, the outline colour and the tolerance. The seed's row
    // is one pixel wider than its neighbours, so the fill must find each row's own end. The open
    // pixel (7, 2) touches the inside at (6, 3) only by a corner, and a fill that moved diagonally
    // would leak there.
    ZKGraphics::fillColor(img.get(), {3, 3}, kRed, kBlack, 0);
    EXPECT_EQ(rowsOf(img.get()), (std::vector<std::string>{
                                     "..........",
                                     ".######...",
                                     ".#RRRR#...",
                                     ".#RRRRR#..",
                                     ".#RRRR#...",
                                     ".######...",
                                     "..........",
                                 }));
}

TEST(ZKGraphicsFill, OpenAreaStopsShortOfTheBordersAndEnds) {
    // No outline at all: the fill spreads, never paints the outermost columns or
    // (apart from the seed's row) the outermost rows, and terminates.
    Retained<Image> img = picture({
        "........",
        "........",
        "........",
        "........",
        "........",
    });
    // The picture is 8 by 5, so columns 1 to 6 and rows 1 to 3 are painted.
    ZKGraphics::fillColor(img.get(), {3, 2}, kRed, kBlack, 0);
    EXPECT_EQ(rowsOf(img.get()), (std::vector<std::string>{
                                     "........",
                                     ".RRRRRR.",
                                     ".RRRRRR.",
                                     ".RRRRRR.",
                                     "........",
                                 }));
}

TEST(ZKGraphicsFill, SeedOutsideIsClampedAndToleranceWidensTheOutline) {
    Retained<Image> img = picture({
        "#####",
        "#...#",
        "#...#",
        "#####",
    });
    img->setPixel(2, 1, Color4B(3, 3, 3, 255));  // near-black: an outline only with tolerance
    // The copy is taken before the first fill, because fillColor changes the image in place. Both
    // images are 5 by 4, so the buffers have the same size.
    Retained<Image> copy = Image::create(5, 4);
    std::copy(img->data(), img->data() + img->dataSize(), copy->data());
    // The pixel differs from black by 3 + 3 + 3 = 9. That is over a tolerance of 0, so it counts
    // as open and is painted; under the tolerance of 12 below it counts as outline and keeps its
    // colour.
    ZKGraphics::fillColor(img.get(), {1, 2}, kRed, kBlack, 0);
    EXPECT_EQ(img->pixel(2, 1), kRed);
    ZKGraphics::fillColor(copy.get(), {1, 2}, kRed, kBlack, 12);
    EXPECT_EQ(copy->pixel(2, 1), Color4B(3, 3, 3, 255));
    // The neighbour above the seed is painted, so the untouched pixel is not the result of a fill
    // that did nothing.
    EXPECT_EQ(copy->pixel(1, 1), kRed);

    Retained<Image> far = picture({"....", "....", "...."});
    ZKGraphics::fillColor(far.get(), {100, -5}, kRed, kBlack, 0);  // clamped to (3, 0)
    EXPECT_EQ(far->pixel(3, 0), Color4B(255, 255, 255, 255));       // the end column is never painted
    // Row 0 is an outermost row, yet it is painted because the clamped seed lies in it.
    EXPECT_EQ(far->pixel(1, 0), kRed);
}
