// The tab strip's pixels and the geometry its drawing stores, on the main window's strip.
#include "MainWindowStrip.h"
#include "TestPictures.h"
#include "common/Rounding.h"
#include "platform/FakePointerService.h"
#include "tabstrip/drawing/mXPBrenn.h"
#include "tabstrip/xpBrennTab.h"

#include <QTest>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace morvane {
namespace {

constexpr ColorRef Back = RGB(236, 233, 216);
constexpr ColorRef Frame = RGB(152, 160, 160);
constexpr ColorRef MarkFirst = RGB(232, 144, 40);
constexpr ColorRef MarkSecond = RGB(255, 208, 56);
constexpr ColorRef MarkThird = RGB(255, 200, 56);
constexpr ColorRef Active = 9982008;
constexpr ColorRef Hot = RGB(0, 0, 255);

class TabStripDrawing : public testing::Test
{
protected:
    TabStripDrawing()
    {
        testing_support::loadTwoTabStrip(strip);
        pointer.placeWindow(QRect(QPoint(0, 0), QSize(465, 447)), &strip);
    }

    ColorRef pixel(int x, int y) const { return ColorFromPixel(strip.surface().pixel(x, y)); }

    // Every (x, y) of the inclusive ranges has `colour`; reports the first that has not.
    ::testing::AssertionResult area(int x1, int x2, int y1, int y2, ColorRef colour) const
    {
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) {
                if (pixel(x, y) != colour) {
                    return ::testing::AssertionFailure()
                           << "(" << x << ", " << y << ") is 0x"
                           << QString::number(pixel(x, y), 16).toStdString() << ", expected 0x"
                           << QString::number(colour, 16).toStdString();
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The columns where `colour` shows in rows 0..23 between x1 and x2 (inclusive), if any.
    std::optional<std::pair<int, int>> columnsOf(ColorRef colour, int x1, int x2) const
    {
        std::optional<std::pair<int, int>> found;
        for (int x = x1; x <= x2; ++x) {
            for (int y = 0; y < 24; ++y) {
                if (pixel(x, y) == colour) {
                    found = found ? std::pair{found->first, x} : std::pair{x, x};
                    break;
                }
            }
        }
        return found;
    }

    // The leftmost column from x1 on where some row 4..21 differs from the gradient of an
    // unselected tab: where that tab's caption begins.
    std::optional<int> firstInkColumn(int x1, int x2) const
    {
        for (int x = x1; x <= x2; ++x) {
            for (int y = 4; y <= 21; ++y) {
                if (pixel(x, y) != pixel(90, y)) {
                    return x;
                }
            }
        }
        return std::nullopt;
    }

    void hover(int x, int y)
    {
        pointer.setCursorPos(QPoint(x, y));
        strip.handleMouseMove(0, 0, float(x), float(y));
    }

    FakePointerService pointer;
    xpBrennTab strip{nullptr, &pointer};
};

TEST_F(TabStripDrawing, StoresTheTabRectanglesWithTheSelectedOneEnlarged)
{
    EXPECT_EQ(strip.TabRect(1), (Rect{0, 0, 89, 24}));
    EXPECT_EQ(strip.TabRect(2), (Rect{89, 2, 224, 22}));
    EXPECT_EQ(strip.PageRect(), (Rect{0, 22, 465, 447}));
    ASSERT_NE(strip.tabItem(2), nullptr);
    EXPECT_EQ(strip.tabItem(2)->TabLeft, 89);
    EXPECT_EQ(strip.tabItem(2)->TabTop, 2);
    EXPECT_EQ(strip.tabItem(2)->TabHeight, 22);

    strip.setSelectedTab(2);
    EXPECT_EQ(strip.TabRect(1), (Rect{2, 2, 87, 22}));
    EXPECT_EQ(strip.TabRect(2), (Rect{87, 0, 226, 24}));
}

TEST_F(TabStripDrawing, UnselectedTabsGetAStepGradientFromTheBottomUp)
{
    const std::pair<int, ColorRef> rows[] = {
        {21, RGB(221, 218, 201)}, {20, RGB(221, 218, 201)}, {19, RGB(222, 219, 202)},
        {18, RGB(223, 220, 203)}, {17, RGB(225, 222, 205)}, {16, RGB(226, 223, 206)},
        {15, RGB(227, 224, 207)}, {14, RGB(228, 225, 208)}, {13, RGB(229, 226, 209)},
        {12, RGB(230, 227, 210)}, {11, RGB(232, 229, 212)}, {10, RGB(233, 230, 213)},
        {9, RGB(234, 231, 214)},  {8, RGB(235, 232, 215)},  {7, RGB(236, 233, 216)},
        {6, RGB(237, 234, 217)},  {5, RGB(239, 236, 219)},  {4, RGB(240, 237, 220)}};
    for (const auto& [row, colour] : rows) {
        // Tab 2's body left of its caption, from the column after the outline.
        EXPECT_TRUE(area(90, 95, row, row, colour)) << "row " << row;
        EXPECT_EQ(pixel(223, row), colour) << "row " << row;
    }
}

TEST_F(TabStripDrawing, AnUnselectedTabHasCutCornersAndOpenRowThree)
{
    strip.setSelectedTab(2); // tab 1 unselected: columns 2 to 87
    EXPECT_TRUE(area(2, 3, 2, 2, Back));
    EXPECT_EQ(pixel(2, 3), Back);
    EXPECT_EQ(pixel(3, 3), Frame);
    EXPECT_TRUE(area(4, 85, 2, 2, Frame));
    EXPECT_TRUE(area(4, 85, 3, 3, Back));
    EXPECT_TRUE(area(2, 2, 4, 21, Frame));
    EXPECT_TRUE(area(0, 1, 0, 21, Back)); // left of the first tab
    // On the right, tab 2 (selected) drew its left edge over tab 1's right edge, up to row 2.
    EXPECT_TRUE(area(87, 87, 2, 22, Frame));
    EXPECT_EQ(pixel(86, 3), Frame);
    EXPECT_EQ(pixel(86, 2), Back);
}

TEST_F(TabStripDrawing, TheSelectedTabOpensIntoThePageAndTheFrameStaysWhole)
{
    // Tab 1 selected: (0, 0, 89, 24) filled with the background, outlined in the frame colour.
    EXPECT_TRUE(area(2, 87, 0, 0, Frame));
    EXPECT_EQ(pixel(1, 1), Frame);
    EXPECT_EQ(pixel(88, 1), Frame);
    EXPECT_TRUE(area(0, 1, 0, 0, Back));
    EXPECT_EQ(pixel(0, 1), Back);
    EXPECT_TRUE(area(88, 89, 0, 0, Back));
    EXPECT_EQ(pixel(89, 1), Back);
    EXPECT_TRUE(area(0, 0, 2, 446, Frame)); // the left column unbroken, (0, 23) restored
    EXPECT_TRUE(area(89, 89, 2, 22, Frame));
    EXPECT_TRUE(area(1, 88, 22, 23, Back)); // no frame between the tab and its page
    EXPECT_TRUE(area(2, 6, 2, 21, Back));
    // The page frame: its top row beside the tab, the bottom row and the right column.
    EXPECT_TRUE(area(89, 464, 22, 22, Frame));
    EXPECT_TRUE(area(0, 464, 446, 446, Frame));
    EXPECT_TRUE(area(464, 464, 22, 446, Frame));
    EXPECT_TRUE(area(1, 463, 23, 445, Back));
    EXPECT_TRUE(area(225, 464, 0, 21, Back)); // beside the last tab
}

TEST_F(TabStripDrawing, FocusMarksTheTopOfTheSelectedTab)
{
    strip.GotFocus();
    EXPECT_TRUE(area(2, 87, 0, 0, MarkFirst));
    EXPECT_TRUE(area(2, 87, 1, 1, MarkSecond));
    EXPECT_TRUE(area(1, 88, 2, 2, MarkThird));
    EXPECT_EQ(pixel(1, 1), Frame);
    EXPECT_EQ(pixel(0, 2), Frame);
    EXPECT_EQ(pixel(89, 2), Frame);

    strip.LostFocus();
    EXPECT_TRUE(area(2, 87, 0, 0, Frame));
    EXPECT_TRUE(area(2, 87, 1, 2, Back));
}

TEST_F(TabStripDrawing, TheHotTabIsMarkedWithOrWithoutFocus)
{
    hover(150, 10);
    ASSERT_EQ(strip.HotTab(), 2);
    EXPECT_TRUE(area(91, 222, 2, 2, MarkFirst));
    EXPECT_TRUE(area(91, 222, 3, 3, MarkSecond));
    EXPECT_TRUE(area(90, 223, 4, 4, MarkThird));
    EXPECT_EQ(pixel(90, 3), Frame); // the corner pixels stay
    EXPECT_EQ(pixel(223, 3), Frame);
    EXPECT_TRUE(area(2, 87, 0, 0, Frame)); // the selected tab: no focus, no marking

    strip.GotFocus(); // both markings: the selected one from row 0, the hot one from row 2
    EXPECT_TRUE(area(2, 87, 0, 0, MarkFirst));
    EXPECT_TRUE(area(91, 222, 2, 2, MarkFirst));
}

TEST_F(TabStripDrawing, TheSelectedTabIsNeverMarkedHot)
{
    const QImage plain = strip.surface();
    hover(40, 10);
    ASSERT_EQ(strip.HotTab(), 1);
    EXPECT_EQ(strip.surface(), plain);
}

TEST_F(TabStripDrawing, CaptionsTakeTheColourOfTheirTabsState)
{
    const ColorRef buttonText = *GetSysColor(COLOR_BTNTEXT);
    EXPECT_TRUE(columnsOf(Active, 8, 88).has_value());
    EXPECT_FALSE(columnsOf(Active, 90, 223).has_value());
    EXPECT_TRUE(columnsOf(buttonText, 90, 223).has_value());

    hover(150, 10);
    EXPECT_TRUE(columnsOf(Hot, 90, 223).has_value());
    EXPECT_FALSE(columnsOf(buttonText, 90, 223).has_value());

    // A new hot colour shows with the next draw, not at once.
    strip.setForeColorHot(RGB(200, 0, 0));
    EXPECT_TRUE(columnsOf(Hot, 90, 223).has_value());
    strip.Resize();
    EXPECT_TRUE(columnsOf(RGB(200, 0, 0), 90, 223).has_value());
}

TEST_F(TabStripDrawing, APicturePaintsWithItsMaskColourTransparent)
{
    // 16 x 24: the left half opaque, the right half in the mask colour.
    const auto halfMasked = testing_support::makePicture(
        16, 24, [](int x, int) { return x < 8 ? qRgb(250, 10, 10) : qRgb(255, 0, 255); });
    const auto allMasked =
        testing_support::makePicture(16, 24, [](int, int) { return qRgb(255, 0, 255); });
    strip.setTabPicture(2, allMasked);
    const QImage reference = strip.surface(); // same caption place, nothing painted
    strip.setTabPicture(2, halfMasked);
    const QImage painted = strip.surface();

    // The picture stands 4 pixels into tab 2, dy below the control's top, dy centring the caption.
    DeviceContext dc = CreateSurfaceDC(10, 10, 0);
    dc.font = strip.Font();
    Rect box{0, 0, 135, 20};
    mXPBrenn::MeasureText(dc, strip.TabCaption(2), box);
    const int dy = RoundToInt32((22.0 + box.top - box.bottom) / 2.0);

    int opaque = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 85; x < 120; ++x) {
            const bool inPicture = x >= 93 && x < 93 + 16 && y >= dy && y < dy + 24;
            if (inPicture && x < 101) {
                EXPECT_EQ(ColorFromPixel(painted.pixel(x, y)), RGB(250, 10, 10)) << x << "," << y;
                ++opaque;
            } else {
                EXPECT_EQ(painted.pixel(x, y), reference.pixel(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(opaque, 8 * 24);
    // The caption starts 8 + 16 pixels into the tab (its first letter may keep a pixel free).
    const auto caption = firstInkColumn(93 + 16, 223);
    ASSERT_TRUE(caption.has_value());
    EXPECT_GE(*caption, 89 + 24);
    EXPECT_LE(*caption, 89 + 24 + 2);
}

TEST_F(TabStripDrawing, AnIconPictureShowsNothingButMovesTheCaption)
{
    strip.setTabPicture(2, testing_support::makePicture(
                               16, 16, [](int, int) { return qRgb(250, 10, 10); }, "ICO"));
    ASSERT_EQ(strip.TabPicture(2)->type(), Picture::Type::Icon);
    EXPECT_FALSE(columnsOf(RGB(250, 10, 10), 0, 464).has_value());
    const auto caption = firstInkColumn(91, 223);
    ASSERT_TRUE(caption.has_value());
    EXPECT_GE(*caption, 89 + 24);
    EXPECT_LE(*caption, 89 + 24 + 2);
}

TEST_F(TabStripDrawing, WithoutTabsOnlyThePageFrameIsDrawn)
{
    xpBrennTab empty(nullptr, &pointer);
    empty.setTabHeight(22);
    empty.setFrameColor(Frame);
    empty.setBackColor(Back);
    empty.resize(100, 60);
    empty.Resize();
    const QImage image = empty.surface();
    ASSERT_EQ(image.size(), QSize(100, 60));
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 100; ++x) {
            const bool frame = y >= 22 && (y == 22 || y == 59 || x == 0 || x == 99);
            ASSERT_EQ(ColorFromPixel(image.pixel(x, y)), frame ? Frame : Back) << x << "," << y;
        }
    }
    EXPECT_EQ(empty.SelectedTab(), 0);
    EXPECT_EQ(empty.PageRect(), (Rect{0, 22, 100, 60}));
    EXPECT_EQ(empty.TabRect(1), Rect{});
}

TEST_F(TabStripDrawing, SelectionZeroDrawsTabOneSelectedWithoutAnEvent)
{
    const QImage tabOne = strip.surface();
    int pressed = 0;
    QObject::connect(&strip, &xpBrennTab::TabPressed, [&](std::int16_t) { ++pressed; });
    strip.AccessKeyPress(u'z'); // no tab has it: the selection becomes 0, then the draw makes 1
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(strip.SelectedTab(), 1);
    EXPECT_EQ(strip.surface(), tabOne);
}

TEST_F(TabStripDrawing, ASystemFrameColourIsResolvedAndKept)
{
    strip.setFrameColor(0x80000015u);
    const ColorRef shadow = *GetSysColor(COLOR_3DDKSHADOW);
    EXPECT_EQ(strip.FrameColor(), shadow);
    EXPECT_TRUE(area(0, 464, 446, 446, shadow));
    EXPECT_TRUE(area(2, 87, 0, 0, shadow));
}

TEST_F(TabStripDrawing, AnAlignmentWithoutLayoutLeavesEverythingAsItWas)
{
    const QImage before = strip.surface();
    strip.setAlignment(2);
    strip.setBackColor(RGB(1, 2, 3));
    strip.setSelectedTab(2);
    EXPECT_EQ(strip.surface(), before);
    EXPECT_EQ(strip.TabRect(1), (Rect{0, 0, 89, 24}));
    strip.setAlignment(1); // draws the top layout as 0 does
    EXPECT_EQ(strip.TabRect(2), (Rect{87, 0, 226, 24}));
    EXPECT_EQ(pixel(300, 100), RGB(1, 2, 3));
}

TEST_F(TabStripDrawing, ASelectionOrHotTabPastTheLastTabShowsNoTabThatWay)
{
    strip.AddTab(60, QStringLiteral("Third"));
    strip.setSelectedTab(3);
    hover(250, 10);
    ASSERT_EQ(strip.HotTab(), 3);
    strip.DeleteTab(); // the selected and hot tab goes; both numbers now point past the end
    EXPECT_EQ(strip.SelectedTab(), 3);
    EXPECT_EQ(strip.TabRect(3), Rect{});
    EXPECT_EQ(strip.TabRect(1), (Rect{2, 2, 87, 22}));
    EXPECT_TRUE(area(0, 464, 0, 1, Back)); // nothing drawn as selected, nothing marked
    EXPECT_EQ(pixel(150, 21), RGB(221, 218, 201));
    EXPECT_TRUE(area(0, 464, 22, 22, Frame));
}

TEST_F(TabStripDrawing, LowTabRowsStillDraw)
{
    strip.setTabHeight(5); // a gradient span of 0: one strip in the start colour
    EXPECT_EQ(pixel(92, 4), RGB(221, 218, 201));
    EXPECT_TRUE(area(300, 464, 5, 5, Frame)); // the page frame's top row, beside the captions
    EXPECT_EQ(pixel(4, 5), Back); // which opens into the page (left of the caption's ink)
    for (const std::int32_t height : {4, 0, -3, 600}) {
        strip.setTabHeight(height);
        EXPECT_EQ(strip.PageRect().top, height);
    }
}

TEST_F(TabStripDrawing, SettingsAtTheEndsOfTheirRangeDrawWithoutOverflowing)
{
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    for (const std::int32_t v : {Max, Min}) {
        strip.setTabWidth(1, v);
        strip.setTabWidth(2, v);
        strip.setTabHeight(v);
        strip.setSelectedTab(2);
        hover(300, 10);
        strip.GotFocus();
        strip.setSelectedTab(v);
        strip.KeyDown(37, 0);
        strip.KeyDown(39, 0);
        strip.LostFocus();
        EXPECT_EQ(strip.PageRect().top, v);
        EXPECT_EQ(strip.TabRect(2).right, v); // the second tab's edges stop at the range's end
    }
}

TEST_F(TabStripDrawing, TheWindowShowsTheRetainedSurfaceAndFollowsItsSize)
{
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    strip.resize(300, 200);
    EXPECT_EQ(strip.surface().size(), QSize(300, 200));
    EXPECT_EQ(strip.PageRect(), (Rect{0, 22, 300, 200}));
    const QImage shown = strip.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, strip.surface());
}

} // namespace
} // namespace morvane
