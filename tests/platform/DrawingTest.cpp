/*
 * Pins down which pixels fills, frames, pen lines and single pixels cover. Apart from the one-bit
 * test, which reads its pixels one by one, the tests draw on a surface filled with kBack and
 * compare the set from inked with an expected set, often built by area, whose right and bottom are
 * excluded. Comparing whole sets catches stray pixels as well as missing ones. Lines need a pen
 * selected and a position set before LineTo.
 */
#include "platform/Drawing.h"

#include "support/InkedPixels.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

constexpr ColorRef kBack = RGB(236, 233, 216);
constexpr ColorRef kInk = RGB(152, 160, 160);

using testing_support::PixelSet;

PixelSet inked(const DeviceContext& dc)
{
    return testing_support::inkedPixels(dc, kBack);
}

PixelSet area(int left, int top, int right, int bottom)
{
    return testing_support::pixelArea(left, top, right, bottom);
}

TEST(DrawingTest, FillRectCoversLeftTopUpToRightBottom)
{
    struct Case
    {
        Rect rc;
        PixelSet expected;
    };
    const Case cases[] = {
        {{2, 3, 5, 5}, area(2, 3, 5, 5)},
        {{-4, -4, 2, 1}, area(0, 0, 2, 1)},         // clipped to the bitmap
        {{10, 10, 100, 100}, area(10, 10, 12, 12)}, // clipped at the far edges
        {{5, 5, 5, 9}, {}},                         // empty
        {{6, 6, 3, 3}, {}},                         // inverted
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, area(0, 0, 12, 12)},
    };
    for (const Case& c : cases) {
        // A new surface for each case keeps the ink of one case out of the next.
        DeviceContext dc = CreateSurfaceDC(12, 12, kBack);
        // Success is expected for empty and inverted rectangles too, although they paint nothing.
        EXPECT_TRUE(FillRect(dc, c.rc, CreateSolidBrush(kInk)));
        EXPECT_EQ(inked(dc), c.expected) << c.rc.left << "," << c.rc.top;
    }
}

TEST(DrawingTest, FrameRectDrawsAlongTheInside)
{
    DeviceContext dc = CreateSurfaceDC(12, 12, kBack);
    ASSERT_TRUE(FrameRect(dc, Rect{1, 2, 6, 6}, CreateSolidBrush(kInk)));
    PixelSet expected = area(1, 2, 6, 6);
    // Taking the inside out of the filled area leaves the ring: 5 x 4 = 20 pixels less 3 x 2 = 6
    // gives 14.
    for (const auto& p : area(2, 3, 5, 5)) {
        expected.erase(p);
    }
    EXPECT_EQ(inked(dc), expected);
    EXPECT_EQ(GetPixel(dc, 5, 5), kInk);
    EXPECT_EQ(GetPixel(dc, 6, 6), kBack);

    DeviceContext thin = CreateSurfaceDC(12, 12, kBack);
    // At one pixel wide the left and right edges fall together, and the frame becomes a solid
    // column.
    FrameRect(thin, Rect{3, 3, 4, 8}, CreateSolidBrush(kInk));
    EXPECT_EQ(inked(thin), area(3, 3, 4, 8));
    // A frame without width adds nothing, so the ink is still that of the column above.
    FrameRect(thin, Rect{8, 8, 8, 10}, CreateSolidBrush(kInk));
    EXPECT_EQ(inked(thin), area(3, 3, 4, 8));
}

TEST(DrawingTest, LinesLeaveOutTheirEndPoint)
{
    struct Case
    {
        QPoint from, to;
        PixelSet expected;
    };
    // From (0, 0) to (4, 2) the exact rows at columns 0 to 3 are 0, 0.5, 1 and 1.5. The halves go
    // up, which gives 0, 1, 1 and 2, and column 4 is the end point that is left out.
    const Case cases[] = {
        {{5, 2}, {10, 2}, area(5, 2, 10, 3)},               // pixels 5 to 9 of row 2
        {{9, 2}, {4, 2}, area(5, 2, 10, 3)},                // right to left: 9 down to 5
        {{3, 4}, {3, 9}, area(3, 4, 4, 9)},                 // rows 4 to 8 of column 3
        {{3, 9}, {3, 4}, area(3, 5, 4, 10)},                // upwards
        {{1, 1}, {5, 5}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}}, // diagonal
        {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}}, // halves step towards the end
        {{4, 4}, {4, 4}, {}},                               // no length, no pixel
        {{-1000000, 6}, {3, 6}, area(0, 6, 3, 7)},          // mostly off the bitmap
    };
    for (const Case& c : cases) {
        DeviceContext dc = CreateSurfaceDC(12, 12, kBack);
        SelectObject(dc, CreatePen(PS_SOLID, 1, kInk));
        MoveToEx(dc, c.from.x(), c.from.y());
        EXPECT_TRUE(LineTo(dc, c.to.x(), c.to.y()));
        EXPECT_EQ(inked(dc), c.expected)
            << c.from.x() << "," << c.from.y() << " to " << c.to.x() << "," << c.to.y();
        // The position moves to the end point although that pixel is not painted, so a following
        // line starts by painting it and joins without a gap.
        EXPECT_EQ(dc.position, c.to);
    }
}

TEST(DrawingTest, PenWidthAndPosition)
{
    DeviceContext dc = CreateSurfaceDC(12, 12, kBack);
    SelectObject(dc, CreatePen(PS_SOLID, 2, kInk));
    // Starts at a value other than the expected (0, 0), so that an unwritten result is noticed.
    QPoint previous(-1, -1);
    MoveToEx(dc, 2, 5, &previous);
    EXPECT_EQ(previous, QPoint(0, 0));
    LineTo(dc, 6, 5);
    EXPECT_EQ(inked(dc), area(2, 5, 7, 7)); // a 2 x 2 square on each of pixels 2 to 5

    DeviceContext zero = CreateSurfaceDC(12, 12, kBack);
    // Width 0 still draws a line one pixel thick.
    SelectObject(zero, CreatePen(PS_SOLID, 0, kInk));
    MoveToEx(zero, 2, 5);
    LineTo(zero, 6, 5);
    EXPECT_EQ(inked(zero), area(2, 5, 6, 6));
}

TEST(DrawingTest, SetPixelIgnoresTheHighByteAndPointsOutside)
{
    DeviceContext dc = CreateSurfaceDC(4, 4, kBack);
    EXPECT_TRUE(SetPixelV(dc, 3, 0, 0x80000000u | kInk));
    EXPECT_EQ(GetPixel(dc, 3, 0), kInk);
    EXPECT_FALSE(SetPixelV(dc, 4, 0, kInk));
    EXPECT_FALSE(SetPixelV(dc, -1, 2, kInk));
    // The two refused points left no ink; they were not moved to the nearest edge.
    EXPECT_EQ(inked(dc), (PixelSet{{3, 0}}));
    EXPECT_EQ(GetPixel(dc, 0, 4), CLR_INVALID);
}

TEST(DrawingTest, OneBitBitmapsTakeTheNearerOfBlackAndWhite)
{
    DeviceContext dc = CreateCompatibleDC(GetDC());
    // One row of three pixels with one plane and one bit per pixel.
    SelectObject(dc, CreateBitmap(3, 1, 1, 1));
    SetPixelV(dc, 0, 0, RGB(200, 200, 200));
    SetPixelV(dc, 1, 0, RGB(255, 0, 0));
    // 128 lies just above the midpoint of 127.5 and so turns white. Pure red turns black, as its
    // green and blue are 0.
    SetPixelV(dc, 2, 0, RGB(128, 128, 128));
    EXPECT_EQ(GetPixel(dc, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(dc, 1, 0), 0x000000u);
    EXPECT_EQ(GetPixel(dc, 2, 0), 0xFFFFFFu);
}

} // namespace
} // namespace morvane
