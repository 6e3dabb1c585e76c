// The drawing helpers and the transparent painter on surfaces of 1.5 and 2 device pixels per
// logical pixel: the gradient in even one-device-row bands, pictures at the surface's own
// resolution.
#include "platform/DeviceScale.h"
#include "platform/Drawing.h"
#include "support/TestImages.h"
#include "tabstrip/drawing/cImageManipulation.h"
#include "tabstrip/drawing/mXPBrenn.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace morvane {
namespace {

constexpr ColorRef kBack = RGB(255, 0, 0); // never one of the greys drawn below

class ScaledDrawing : public testing::TestWithParam<double>
{
protected:
    double scale() const { return GetParam(); }
    std::int64_t dev(std::int64_t v) const
    {
        return static_cast<std::int64_t>(std::ceil(double(v) * scale()));
    }
    ColorRef devicePixel(const DeviceContext& dc, std::int64_t x, std::int64_t y) const
    {
        return ColorFromPixel(dc.bitmap->pixels.pixel(int(x), int(y)));
    }
};

TEST_P(ScaledDrawing, TheTabGradientRunsInEvenOneRowBands)
{
    // The main window's unselected tab body: at 1 x the strips of rows 21 up to 4.
    DeviceContext dc = CreateSurfaceDC(90, 30, kBack, scale());
    Rect body{3, 2, 87, 22};
    mXPBrenn::DrawGradient(dc, RGB(241, 238, 221), RGB(221, 218, 201), body, 17, 0);
    EXPECT_EQ(body, (Rect{3, 4, 87, 4})); // as at 1 x

    // Every device row of the strips is one colour from the body's left to its right edge.
    std::vector<ColorRef> rows; // bottom up
    for (auto y = dev(22) - 1; y >= dev(4); --y) {
        const ColorRef c = devicePixel(dc, dev(3), y);
        for (auto x = dev(3); x < dev(87); ++x) {
            ASSERT_EQ(devicePixel(dc, x, y), c) << x << ", " << y;
        }
        rows.push_back(c);
    }
    EXPECT_EQ(devicePixel(dc, dev(3), dev(4) - 1), kBack);
    EXPECT_EQ(devicePixel(dc, dev(3), dev(22)), kBack);
    EXPECT_EQ(devicePixel(dc, dev(3) - 1, dev(10)), kBack);

    // From the start colour towards the end colour, never back, never by more than one step a
    // row; no colour but the start one holds for more than two rows: no doubled strips.
    EXPECT_EQ(rows.front(), RGB(221, 218, 201));
    EXPECT_EQ(rows.back(), RGB(240, 237, 220)); // the 1 x top strip's colour
    int run = 1;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        for (const auto channel : {GetRValue, GetGValue, GetBValue}) {
            const int step = channel(rows[i]) - channel(rows[i - 1]);
            EXPECT_GE(step, 0) << "row " << i;
            EXPECT_LE(step, 1) << "row " << i;
        }
        run = rows[i] == rows[i - 1] ? run + 1 : 1;
        if (rows[i] != rows.front()) {
            EXPECT_LE(run, 2) << "row " << i;
        }
    }
}

TEST_P(ScaledDrawing, APictureIsPaintedAtTheSurfacesResolutionWithItsMaskTransparent)
{
    // A 4 x 2 picture, its right half in the mask colour, on a patterned scaled surface.
    auto picture = Picture::fromData(testing_support::imageFile(
        testing_support::solidImage(
            4, 2, qRgb(10, 120, 30),
            {{2, 0, 0xFFFF00FFu}, {3, 0, 0xFFFF00FFu}, {2, 1, 0xFFFF00FFu}, {3, 1, 0xFFFF00FFu}}),
        "bmp"));
    ASSERT_NE(picture, nullptr);
    DeviceContext dc = CreateSurfaceDC(12, 8, kBack, scale());
    QImage& pixels = dc.bitmap->pixels;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            pixels.setPixel(x, y, qRgb(x, y, 100)); // device-fine detail a 1 x copy would lose
        }
    }
    const QImage before = pixels.copy();
    const cImageManipulation painter;
    painter.PaintTransparentPicture(dc, picture, 3, 2, 4, 2, 0, 0, RGB(255, 0, 255), nullptr);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const bool opaque = x >= dev(3) && x < dev(5) && y >= dev(2) && y < dev(4);
            const QRgb expected = opaque ? qRgb(10, 120, 30) : before.pixel(x, y);
            ASSERT_EQ(pixels.pixel(x, y), expected) << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DeviceScale, ScaledDrawing, testing::Values(1.5, 2.0));

} // namespace
} // namespace morvane
