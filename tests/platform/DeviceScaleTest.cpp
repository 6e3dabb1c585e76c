// Drawing on bitmaps whose logical pixel spans 1.5 or 2 device pixels: areas cover the device
// pixels their edges enclose, and every one-pixel line, outline and single pixel is equally
// thick wherever it lies.
#include "platform/DeviceScale.h"

#include "platform/BitBlt.h"
#include "platform/DrawText.h"
#include "platform/Drawing.h"
#include "support/InkedPixels.h"

#include <QFont>
#include <cmath>
#include <gtest/gtest.h>

namespace morvane {
namespace {

constexpr ColorRef kBack = RGB(236, 233, 216);
constexpr ColorRef kInk = RGB(152, 160, 160);

using DevicePixels = testing_support::PixelSet;

DevicePixels inked(const DeviceContext& dc)
{
    return testing_support::inkedPixels(dc, kBack);
}

DevicePixels deviceArea(std::int64_t left, std::int64_t top, std::int64_t right,
                        std::int64_t bottom)
{
    return testing_support::pixelArea(left, top, right, bottom);
}

void line(DeviceContext& dc, int x1, int y1, int x2, int y2)
{
    PenHandle pen = CreatePen(PS_SOLID, 1, kInk);
    PenHandle old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
}

class AtScale : public testing::TestWithParam<double>
{
protected:
    double scale() const { return GetParam(); }
    // ceil(v x scale): the device pixel edge of a logical pixel edge.
    std::int64_t dev(std::int64_t v) const
    {
        return static_cast<std::int64_t>(std::ceil(double(v) * scale()));
    }
    std::int64_t thickness() const { return std::llround(scale()); } // 2 at 1.5 and 2
    DeviceContext surface(int w = 40, int h = 30) const
    {
        return CreateSurfaceDC(w, h, kBack, scale());
    }
};

TEST_P(AtScale, TheSurfaceHoldsDevicePixelsAndReportsItsScale)
{
    const DeviceContext dc = surface(465, 447);
    EXPECT_EQ(dc.bitmap->pixels.width(), int(std::ceil(465 * scale())));
    EXPECT_EQ(dc.bitmap->pixels.height(), int(std::ceil(447 * scale())));
    EXPECT_EQ(DeviceScale(dc), scale());
    // Compatible contexts and bitmaps keep it.
    const DeviceContext memory = CreateCompatibleDC(dc);
    EXPECT_EQ(DeviceScale(memory), scale());
    EXPECT_EQ(CreateCompatibleBitmap(dc, 10, 10)->scale, scale());
}

TEST_P(AtScale, OnePixelLinesAreEquallyThickWhereverTheyLie)
{
    for (int at = 0; at < 10; ++at) {
        DeviceContext h = surface();
        line(h, 3, at, 20, at);
        EXPECT_EQ(inked(h), deviceArea(dev(3), dev(at), dev(20), dev(at) + thickness()))
            << "row " << at;
        DeviceContext v = surface();
        line(v, at, 4, at, 25);
        EXPECT_EQ(inked(v), deviceArea(dev(at), dev(4), dev(at) + thickness(), dev(25)))
            << "column " << at;
    }
}

TEST_P(AtScale, AreasCoverTheDevicePixelsTheirEdgesEnclose)
{
    DeviceContext dc = surface();
    FillRect(dc, Rect{3, 5, 17, 11}, CreateSolidBrush(kInk));
    EXPECT_EQ(inked(dc), deviceArea(dev(3), dev(5), dev(17), dev(11)));
}

TEST_P(AtScale, OutlinesAndSinglePixelsKeepTheLineThickness)
{
    DeviceContext frame = surface();
    FrameRect(frame, Rect{3, 5, 17, 11}, CreateSolidBrush(kInk));
    const auto l = dev(3), t = dev(5), r = dev(17), b = dev(11), w = thickness();
    DevicePixels ring = deviceArea(l, t, r, t + w);
    for (const auto& p : deviceArea(l, b - w, r, b))
        ring.insert(p);
    for (const auto& p : deviceArea(l, t, l + w, b))
        ring.insert(p);
    for (const auto& p : deviceArea(r - w, t, r, b))
        ring.insert(p);
    EXPECT_EQ(inked(frame), ring);

    for (int at = 1; at < 6; ++at) {
        DeviceContext dot = surface();
        EXPECT_TRUE(SetPixelV(dot, at, at + 1, kInk));
        EXPECT_EQ(inked(dot), deviceArea(dev(at), dev(at + 1), dev(at) + w, dev(at + 1) + w));
        EXPECT_EQ(GetPixel(dot, at, at + 1), kInk); // read back in logical pixels
    }
    DeviceContext off = surface(10, 10);
    EXPECT_FALSE(SetPixelV(off, 10, 0, kInk));
    EXPECT_EQ(GetPixel(off, 0, 10), CLR_INVALID);
}

TEST_P(AtScale, BlitsCopyDevicePixelsAndEnlargeOneToOnePictures)
{
    // A 1 x picture of two columns onto the scaled surface: each picture pixel becomes a
    // block of the surface's device pixels.
    DeviceContext picture = CreateSurfaceDC(2, 2, RGB(10, 20, 30));
    SetPixelV(picture, 1, 0, RGB(200, 0, 0));
    SetPixelV(picture, 1, 1, RGB(200, 0, 0));
    DeviceContext dc = surface();
    ASSERT_TRUE(BitBlt(dc, 4, 6, 2, 2, &picture, 0, 0, SRCCOPY));
    const QImage& out = dc.bitmap->pixels;
    for (auto y = dev(6); y < dev(8); ++y) {
        for (auto x = dev(4); x < dev(6); ++x) {
            const ColorRef expected = x < dev(5) ? RGB(10, 20, 30) : RGB(200, 0, 0);
            EXPECT_EQ(ColorFromPixel(out.pixel(int(x), int(y))), expected) << x << ", " << y;
        }
    }
    EXPECT_EQ(inked(dc), deviceArea(dev(4), dev(6), dev(6), dev(8)));

    // Between two surfaces of one scale the device pixels go across unchanged.
    DeviceContext copy = surface();
    ASSERT_TRUE(BitBlt(copy, 4, 6, 2, 2, &dc, 4, 6, SRCCOPY));
    EXPECT_EQ(copy.bitmap->pixels, dc.bitmap->pixels);
}

TEST_P(AtScale, TextIsMeasuredAsAtOneAndDrawnInsideItsScaledBox)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    DeviceContext one = CreateSurfaceDC(200, 40, kBack, 1.0);
    one.font = font;
    DeviceContext dc = surface(200, 40);
    dc.font = font;
    SetTextColor(dc, kInk);
    SetBkMode(dc, TRANSPARENT);
    const QString caption = QStringLiteral("LEARNABLE TMs/HMs");
    Rect atOne{10, 5, 200, 40};
    Rect scaled = atOne;
    DrawText(one, caption, atOne, DT_CALCRECT | DT_WORDBREAK);
    DrawText(dc, caption, scaled, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(scaled, atOne);

    DrawText(dc, caption, scaled, DT_NOCLIP);
    const DevicePixels ink = inked(dc);
    ASSERT_FALSE(ink.empty());
    // Within a device pixel or two of the box the layout measured, and filling it to its end.
    int right = 0;
    for (const auto& [x, y] : ink) {
        EXPECT_GE(x, dev(scaled.left) - 1);
        EXPECT_GE(y, dev(scaled.top) - 1);
        EXPECT_LE(y, dev(scaled.bottom) + 2);
        right = std::max(right, x);
    }
    EXPECT_NEAR(double(right), double(dev(scaled.right)), 2.0 * scale());
}

INSTANTIATE_TEST_SUITE_P(DeviceScale, AtScale, testing::Values(1.5, 2.0));

TEST(DeviceScaleTest, ScalesThatAreNoRatioDrawAsOne)
{
    for (const double bad : {0.0, -2.0, std::nan(""), 1e9}) {
        EXPECT_EQ(CreateSurfaceDC(4, 4, 0, bad).bitmap->scale, 1.0) << bad;
    }
    EXPECT_EQ(DeviceThickness(1.25, 1), 1);
    EXPECT_EQ(DeviceThickness(1.5, 1), 2);
    EXPECT_EQ(DeviceThickness(2.5, 1), 2); // ties to even, as every rounding here
}

} // namespace
} // namespace morvane
