/*
 * Checks painting with one mask colour left transparent, on surfaces small enough to compare pixel
 * by pixel. The first three tests build a source image, paint it over a patterned destination and
 * compare the whole destination with values worked out from the source and a copy taken before the
 * paint call. The last two cover input that must paint nothing, areas hanging over the edge, and a
 * source context that must stay as it was or is also the destination.
 */
#include "tabstrip/drawing/cImageManipulation.h"

#include "platform/Drawing.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using testing_support::imageFile;
using testing_support::solidImage;

// The same colour in two layouts: QRgb is 0xAARRGGBB with an opaque alpha, the mask is an OLE
// colour without alpha. The expected pixels use the first and the painter gets the second, so both
// must change together.
constexpr QRgb kMagenta = 0xFFFF00FFu;
constexpr OleColor kMask = RGB(255, 0, 255);

// A destination whose every pixel differs, so that a wrong offset shows.
DeviceContext patterned(int width, int height)
{
    DeviceContext dc = CreateSurfaceDC(width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The factors must keep the channels within 0 to 255: the largest surface here, 12 by
            // 10, reaches 110 in red and 90 in green.
            SetPixelV(dc, x, y, RGB(x * 10, y * 10, 100));
        }
    }
    // Distinctive colours, so that a paint call which changes them and does not put them back is
    // noticed.
    SetTextColor(dc, RGB(1, 2, 3));
    SetBkColor(dc, RGB(4, 5, 6));
    return dc;
}

std::shared_ptr<const Picture> bitmapPicture(const QImage& image)
{
    auto picture = Picture::fromData(imageFile(image, "bmp"));
    EXPECT_NE(picture, nullptr);
    return picture;
}

// Expected result: the destination where the source pixel is the mask colour (or outside the
// painted area), the source pixel elsewhere.
void expectPainted(const DeviceContext& dest, const DeviceContext& before, const QImage& source,
                   QRect area, QPoint srcOrigin, QRgb maskPixel)
{
    // Walks the whole surface and not just the area, so a stray write outside it fails too.
    // ASSERT_EQ leaves only this helper at the first wrong pixel; the calling test goes on.
    for (int y = 0; y < dest.bitmap->pixels.height(); ++y) {
        for (int x = 0; x < dest.bitmap->pixels.width(); ++x) {
            ColorRef expected = GetPixel(before, x, y);
            if (area.contains(x, y)) {
                // With the area at (2, 2) and the origin at (4, 4), destination (3, 3) reads
                // source (5, 5).
                const QRgb s =
                    source.pixel(x - area.left() + srcOrigin.x(), y - area.top() + srcOrigin.y());
                // Compares all 32 bits, so maskPixel has to carry the same alpha, 0xFF, as the
                // images.
                if (s != maskPixel) {
                    expected = ColorFromPixel(s);
                }
            }
            ASSERT_EQ(GetPixel(dest, x, y), expected) << x << "," << y;
        }
    }
}

TEST(cImageManipulationTest, MaskColouredPixelsStayTransparent)
{
    // A magenta-framed picture with pixels one step away from the mask colour inside.
    const QImage image = solidImage(5, 4, kMagenta,
                                    {{1, 1, 0xFFFE00FFu},
                                     {2, 1, 0xFFFF01FFu},
                                     {3, 1, 0xFFFF00FEu},
                                     {1, 2, 0xFF000000u},
                                     {2, 2, 0xFFFFFFFFu},
                                     {3, 2, 0xFF123456u}});
    const auto picture = bitmapPicture(image);
    DeviceContext dest = patterned(12, 10);
    const DeviceContext before = [&] {
        DeviceContext copy = dest;
        // Gives the copy its own pixels; with the bitmap shared, painting would change the
        // expected values as well.
        copy.bitmap = CreateBitmapFromImage(dest.bitmap->pixels);
        return copy;
    }();
    const cImageManipulation painter;
    painter.PaintTransparentPicture(dest, picture, 6, 3, 5, 4, 0, 0, kMask, nullptr);
    expectPainted(dest, before, image, QRect(6, 3, 5, 4), QPoint(0, 0), kMagenta);
    // Destination (7, 4) is source (1, 1), one step from the mask in red, and must be painted: the
    // match is exact.
    EXPECT_EQ(GetPixel(dest, 7, 4), RGB(254, 0, 255));
    EXPECT_EQ(GetPixel(dest, 7, 5), 0u);         // black is no mask colour here
    EXPECT_EQ(GetTextColor(dest), RGB(1, 2, 3)); // the destination's colours hold
    EXPECT_EQ(GetBkColor(dest), RGB(4, 5, 6));
    EXPECT_EQ(picture->handle()->pixels.pixel(0, 0), kMagenta); // the picture is unchanged
}

TEST(cImageManipulationTest, WholeCopiesEmptyPicturesAndPartAreas)
{
    struct Case
    {
        const char* name;
        QImage image;
        QRect area;    // destination area painted
        QPoint origin; // in the source
    };
    // The third case reads source (4, 4) to (5, 5): green and blue on one diagonal, mask pixels on
    // the other, so a wrong origin shows.
    const Case cases[] = {
        {"no mask pixel: copied whole", solidImage(3, 3, 0xFF336699u, {{1, 1, 0xFF000000u}}),
         QRect(1, 1, 3, 3), QPoint(0, 0)},
        {"only mask pixels: nothing changes", solidImage(4, 4, kMagenta), QRect(0, 0, 4, 4),
         QPoint(0, 0)},
        {"part of the source",
         solidImage(6, 6, kMagenta, {{4, 4, 0xFF00FF00u}, {5, 5, 0xFF0000FFu}}), QRect(2, 2, 2, 2),
         QPoint(4, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceContext dest = patterned(8, 8);
        DeviceContext before = dest;
        before.bitmap = CreateBitmapFromImage(dest.bitmap->pixels);
        const cImageManipulation painter;
        painter.PaintTransparentPicture(dest, bitmapPicture(c.image), c.area.left(), c.area.top(),
                                        c.area.width(), c.area.height(), c.origin.x(), c.origin.y(),
                                        kMask, nullptr);
        expectPainted(dest, before, c.image, c.area, c.origin, kMagenta);
    }
}

TEST(cImageManipulationTest, SystemAndUnresolvableMaskColours)
{
    // Button face resolves to RGB(236, 233, 216); an unresolvable colour counts as black.
    const QImage image = solidImage(3, 1, 0xFFECE9D8u, {{1, 0, 0xFF000000u}, {2, 0, 0xFFFF00FFu}});
    struct Case
    {
        OleColor mask;
        QRgb transparent;
    };
    // The image holds button face, black and magenta, so each mask leaves one pixel transparent
    // and the other two must be painted, magenta included.
    for (const Case& c : {Case{0x8000000F, 0xFFECE9D8u}, Case{0x7F000000, 0xFF000000u}}) {
        DeviceContext dest = patterned(3, 1);
        DeviceContext before = dest;
        before.bitmap = CreateBitmapFromImage(dest.bitmap->pixels);
        const cImageManipulation painter;
        painter.PaintTransparentPicture(dest, bitmapPicture(image), 0, 0, 3, 1, 0, 0, c.mask,
                                        painter.HalftonePalette());
        expectPainted(dest, before, image, QRect(0, 0, 3, 1), QPoint(0, 0), c.transparent);
    }
}

TEST(cImageManipulationTest, IconsNothingAndAreasOffTheEdge)
{
    const cImageManipulation painter;
    DeviceContext dest = patterned(6, 6);
    const QImage before = dest.bitmap->pixels.copy();

    const auto icon = Picture::fromData(imageFile(solidImage(4, 4, 0xFF00FF00u), "ico"));
    // Both checks matter: a null picture paints nothing either, so without them the unchanged
    // surface would say nothing about icons.
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->type(), Picture::Type::Icon);
    painter.PaintTransparentPicture(dest, icon, 0, 0, 4, 4, 0, 0, kMask, nullptr);
    painter.PaintTransparentPicture(dest, nullptr, 0, 0, 4, 4, 0, 0, kMask, nullptr);
    painter.PaintTransparentPicture(dest, bitmapPicture(solidImage(2, 2, 0xFF00FF00u)), 0, 0, 0, 0,
                                    0, 0, kMask, nullptr);
    EXPECT_EQ(dest.bitmap->pixels, before);

    // Hanging over the right and bottom edges: the part on the surface is painted.
    painter.PaintTransparentPicture(dest, bitmapPicture(solidImage(4, 4, 0xFF00FF00u)), 4, 4, 4, 4,
                                    0, 0, kMask, nullptr);
    // The area spans 4 to 7 each way on a 6 by 6 surface, so only columns and rows 4 and 5 land on
    // it.
    EXPECT_EQ(GetPixel(dest, 5, 5), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dest, 4, 4), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dest, 3, 3), ColorFromPixel(before.pixel(3, 3)));
}

TEST(cImageManipulationTest, FromADeviceContextLeavesTheSourceAsItWas)
{
    DeviceContext src = CreateSurfaceDC(4, 1, RGB(255, 0, 255));
    SetPixelV(src, 1, 0, RGB(10, 20, 30));
    SetTextColor(src, RGB(7, 7, 7));
    SetBkColor(src, RGB(8, 8, 8));
    DeviceContext dest = patterned(4, 1);
    const ColorRef kept = GetPixel(dest, 0, 0);
    const cImageManipulation painter;
    painter.PaintTransparentDC(dest, 0, 0, 4, 1, src, 0, 0, kMask, nullptr);
    EXPECT_EQ(GetPixel(dest, 0, 0), kept);
    EXPECT_EQ(GetPixel(dest, 1, 0), RGB(10, 20, 30));
    EXPECT_EQ(GetTextColor(src), RGB(7, 7, 7));
    EXPECT_EQ(GetBkColor(src), RGB(8, 8, 8));
    EXPECT_EQ(GetPixel(src, 0, 0), RGB(255, 0, 255));

    // Painting a context onto itself reads the area before writing it.
    painter.PaintTransparentDC(src, 2, 0, 2, 1, src, 0, 0, kMask, nullptr);
    EXPECT_EQ(GetPixel(src, 2, 0), RGB(255, 0, 255)); // transparent: kept
    // Source columns 0 and 1 go to columns 2 and 3, so the pixel from column 1 lands here.
    EXPECT_EQ(GetPixel(src, 3, 0), RGB(10, 20, 30));
}

} // namespace
} // namespace morvane
