/*
 * Checks BitBlt pixel by pixel: the raster operations, the conversions between one-bit and
 * true-colour bitmaps, and clipping. The helper row turns a list of colours into a context one
 * pixel high, and pixels reads such a context back, so a test can compare whole rows as vectors.
 * The conversions depend on the text and background colours of the contexts, which therefore have
 * to be set before the copy.
 */
#include "platform/BitBlt.h"

#include "platform/Drawing.h"

#include <gtest/gtest.h>
#include <vector>

namespace morvane {
namespace {

// A row of colours in a 1-high true-colour context.
DeviceContext row(const std::vector<ColorRef>& colors)
{
    // The surface is as wide as the list, so its edges are the clipping limits in the tests below.
    DeviceContext dc = CreateSurfaceDC(std::int32_t(colors.size()), 1, 0);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        SetPixelV(dc, std::int32_t(i), 0, colors[i]);
    }
    return dc;
}

std::vector<ColorRef> pixels(const DeviceContext& dc)
{
    std::vector<ColorRef> out;
    for (int x = 0; x < dc.bitmap->pixels.width(); ++x) {
        out.push_back(GetPixel(dc, x, 0));
    }
    return out;
}

TEST(BitBltTest, RasterOperationsOnTrueColour)
{
    const std::vector<ColorRef> src = {0x0F0F0F, 0x00FF00, 0xFFFFFF, 0x000000};
    const std::vector<ColorRef> dst = {0x3C3C3C, 0x123456, 0x000000, 0xABCDEF};
    struct Case
    {
        const char* name;
        std::uint32_t rop;
        std::vector<ColorRef> expected;
    };
    // The operations work on the bits of each colour. In the first pixel, source 0x0F and
    // destination 0x3C give 0x0C with AND, 0x3F with OR, 0x30 with D and not S, and 0x33 with XOR.
    // DSTINVERT, BLACKNESS and PATCOPY do not use the source.
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, src},
        {"SRCAND", SRCAND, {0x0C0C0C, 0x003400, 0x000000, 0x000000}},
        {"SRCPAINT", SRCPAINT, {0x3F3F3F, 0x12FF56, 0xFFFFFF, 0xABCDEF}},
        {"D and not S", DSTANDNOTSRC, {0x303030, 0x120056, 0x000000, 0xABCDEF}},
        {"SRCINVERT", SRCINVERT, {0x333333, 0x12CB56, 0xFFFFFF, 0xABCDEF}},
        {"DSTINVERT", DSTINVERT, {0xC3C3C3, 0xEDCBA9, 0xFFFFFF, 0x543210}},
        {"BLACKNESS", BLACKNESS, {0, 0, 0, 0}},
        {"PATCOPY", PATCOPY, {0x445566, 0x445566, 0x445566, 0x445566}},
    };
    for (const Case& c : cases) {
        // A new destination for each case, since the blit overwrites it. The brush is there for
        // PATCOPY.
        DeviceContext d = row(dst);
        SelectObject(d, CreateSolidBrush(0x445566));
        const DeviceContext s = row(src);
        EXPECT_TRUE(BitBlt(d, 0, 0, 4, 1, &s, 0, 0, c.rop)) << c.name;
        EXPECT_EQ(pixels(d), c.expected) << c.name;
    }
}

// A pixel equal to the source's background colour becomes 1 (white), any other 0 (black). The
// match is exact: RGB(254, 0, 255) is one step off and turns black, and so does pure white,
// because brightness plays no part.
TEST(BitBltTest, ColourToOneBitByTheSourceBackground)
{
    DeviceContext colour = row(
        {RGB(255, 0, 255), RGB(254, 0, 255), RGB(0, 0, 0), RGB(255, 0, 255), RGB(255, 255, 255)});
    SetBkColor(colour, RGB(255, 0, 255));
    DeviceContext mask = CreateCompatibleDC(GetDC());
    // A memory context starts with a bitmap of one pixel; without a wider one the copy would be
    // clipped to it.
    SelectObject(mask, CreateBitmap(5, 1, 1, 1));
    ASSERT_TRUE(BitBlt(mask, 0, 0, 5, 1, &colour, 0, 0, SRCCOPY));
    EXPECT_EQ(pixels(mask),
              (std::vector<ColorRef>{0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0x000000}));
}

// The other direction: a 0 bit takes the destination's text colour and a 1 bit its background
// colour. Only the middle bit is set, so only the middle pixel becomes RGB(200, 210, 220).
TEST(BitBltTest, OneBitToColourByTheDestinationColours)
{
    DeviceContext mask = CreateCompatibleDC(GetDC());
    SelectObject(mask, CreateBitmap(3, 1, 1, 1));
    SetPixelV(mask, 1, 0, 0xFFFFFF);
    DeviceContext colour = row({0x111111, 0x222222, 0x333333});
    SetTextColor(colour, RGB(10, 20, 30));
    SetBkColor(colour, RGB(200, 210, 220));
    ASSERT_TRUE(BitBlt(colour, 0, 0, 3, 1, &mask, 0, 0, SRCCOPY));
    EXPECT_EQ(pixels(colour),
              (std::vector<ColorRef>{RGB(10, 20, 30), RGB(200, 210, 220), RGB(10, 20, 30)}));

    // With the default colours (black text, white background) the mask selects by AND.
    DeviceContext back = row({0x123456, 0x123456, 0x123456});
    // The 1 bit turns into white, and AND with white keeps 0x123456; the 0 bits turn into black
    // and clear their pixels.
    ASSERT_TRUE(BitBlt(back, 0, 0, 3, 1, &mask, 0, 0, SRCAND));
    EXPECT_EQ(pixels(back), (std::vector<ColorRef>{0x000000, 0x123456, 0x000000}));
}

TEST(BitBltTest, ClipsToBothBitmapsAndHandlesOverlap)
{
    DeviceContext d = row({1, 2, 3, 4, 5});
    const DeviceContext s = row({0xA, 0xB, 0xC});
    // Source starting left of its bitmap and running past the destination's right edge.
    ASSERT_TRUE(BitBlt(d, 2, 0, 10, 1, &s, -1, 0, SRCCOPY));
    EXPECT_EQ(pixels(d), (std::vector<ColorRef>{1, 2, 3, 0xA, 0xB}));

    DeviceContext self = row({1, 2, 3, 4, 5});
    // Source and destination overlap by three pixels. Copying from left to right in place would
    // read pixels already overwritten and spread the 1 over the whole row.
    ASSERT_TRUE(BitBlt(self, 1, 0, 4, 1, &self, 0, 0, SRCCOPY));
    EXPECT_EQ(pixels(self), (std::vector<ColorRef>{1, 1, 2, 3, 4}));

    DeviceContext untouched = row({1, 2});
    // An empty area fails, and so does a missing source when the operation needs one. WHITENESS
    // needs none and works with a null source.
    EXPECT_FALSE(BitBlt(untouched, 0, 0, 0, 1, &s, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(untouched, 0, 0, 2, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(untouched, 0, 0, 2, 1, nullptr, 0, 0, WHITENESS));
    EXPECT_EQ(pixels(untouched), (std::vector<ColorRef>{0xFFFFFF, 0xFFFFFF}));
}

} // namespace
} // namespace morvane
