// The main window's strip on a screen of a higher device-pixel ratio: run with QT_SCALE_FACTOR
// 1.5 and 2 (see CMakeLists.txt). The geometry stays the client-pixel geometry of 1 x; the
// surface holds device pixels, in which every one-pixel line of the picture is equally thick
// and the gradient runs in one-row bands.
#include "MainWindowStrip.h"
#include "platform/FakePointerService.h"
#include "tabstrip/xpBrennTab.h"

#include <QGuiApplication>
#include <cmath>
#include <gtest/gtest.h>

namespace morvane {
namespace {

constexpr ColorRef Back = RGB(236, 233, 216);
constexpr ColorRef Frame = RGB(152, 160, 160);
constexpr ColorRef MarkFirst = RGB(232, 144, 40);

class ScaledStrip : public testing::Test
{
protected:
    ScaledStrip() { testing_support::loadMainWindowStrip(strip); }

    // The ratio the test runs at, from the environment the test was started with.
    static double expectedScale() { return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(); }
    double scale() const { return strip.surfaceScale(); }
    int dev(int v) const { return int(std::ceil(v * scale())); }
    int thickness() const { return int(std::lround(scale())); }
    ColorRef at(int x, int y) const { return ColorFromPixel(image.pixel(x, y)); }

    // The run of `colour` that crosses device row y (or column x) from `from` along the other
    // axis: how many device pixels the line there is thick.
    int columnRun(int y, int from, ColorRef colour) const
    {
        int n = 0;
        while (from + n < image.width() && at(from + n, y) == colour) {
            ++n;
        }
        return n;
    }
    int rowRun(int x, int from, ColorRef colour) const
    {
        int n = 0;
        while (from + n < image.height() && at(x, from + n) == colour) {
            ++n;
        }
        return n;
    }

    FakePointerService pointer;
    xpBrennTab strip{nullptr, &pointer};
    QImage image;
};

TEST_F(ScaledStrip, DrawsAtTheScreensRatioWithTheGeometryOfOne)
{
    ASSERT_GT(expectedScale(), 1.0) << "run with QT_SCALE_FACTOR above 1";
    EXPECT_DOUBLE_EQ(scale(), expectedScale());
    image = strip.surface();
    EXPECT_EQ(image.size(), QSize(dev(465), dev(447)));
    EXPECT_EQ(strip.TabRect(1), (Rect{0, 0, 89, 24}));
    EXPECT_EQ(strip.TabRect(2), (Rect{89, 2, 224, 22}));
    EXPECT_EQ(strip.PageRect(), (Rect{0, 22, 465, 447}));
}

TEST_F(ScaledStrip, EveryOnePixelLineIsEquallyThick)
{
    strip.GotFocus();
    image = strip.surface();
    const int t = thickness();
    // The page frame: left, right and bottom edges, and its top row beside the tabs.
    EXPECT_EQ(columnRun(dev(200), 0, Frame), t);
    EXPECT_EQ(columnRun(dev(200), image.width() - t, Frame), t);
    EXPECT_NE(at(image.width() - t - 1, dev(200)), Frame);
    EXPECT_EQ(rowRun(dev(300), image.height() - t, Frame), t);
    EXPECT_NE(at(dev(300), image.height() - t - 1), Frame);
    EXPECT_EQ(rowRun(dev(300), dev(22), Frame), t);
    // Tab 2's outline: left edge in column 89, right edge in column 224, top edge in row 2.
    EXPECT_EQ(columnRun(dev(15), dev(89), Frame), t);
    EXPECT_EQ(columnRun(dev(15), dev(224), Frame), t);
    EXPECT_EQ(rowRun(dev(150), dev(2), Frame), t);
    // The selected tab's edges: column 0 (over the frame's), column 89 and row 0 ...
    EXPECT_EQ(columnRun(dev(15), 0, Frame), t);
    EXPECT_EQ(rowRun(dev(40), 0, MarkFirst), t); // ... under the focus marking's first line
    // The page frame's left column runs on unbroken below the selected tab.
    for (int y = dev(2); y < image.height() - t; ++y) {
        ASSERT_EQ(columnRun(y, 0, Frame), t) << "device row " << y;
    }
}

TEST_F(ScaledStrip, TheGradientRunsInOneRowBandsAndTheCaptionsAreSmooth)
{
    image = strip.surface();
    // Tab 2's body left of its caption: one colour per device row, brightening upwards by at
    // most one step a row.
    ColorRef below = at(dev(91), dev(22) - 1);
    EXPECT_EQ(below, RGB(221, 218, 201));
    for (int y = dev(22) - 2; y >= dev(4); --y) {
        const ColorRef c = at(dev(91), y);
        EXPECT_EQ(at(dev(95), y), c) << "device row " << y;
        EXPECT_LE(int(GetRValue(c)) - int(GetRValue(below)), 1) << "device row " << y;
        EXPECT_GE(int(GetRValue(c)), int(GetRValue(below))) << "device row " << y;
        below = c;
    }
    EXPECT_EQ(below, RGB(240, 237, 220));

    // The caption of tab 1 shows intermediate shades between its ink and the background.
    int shades = 0;
    for (int y = dev(4); y < dev(20); ++y) {
        for (int x = dev(8); x < dev(80); ++x) {
            const ColorRef c = at(x, y);
            shades += (c != Back && c != ColorRef(9982008)) ? 1 : 0;
        }
    }
    EXPECT_GT(shades, 20);
}

} // namespace
} // namespace morvane
