/*
 * Checks the sizes, placement, wrapping, prefixes and clipping of DrawText by reading back the
 * pixels of small surfaces. textSurface prepares a context with a fixed font and colours, measure
 * runs the layout alone and returns the adjusted rectangle, and inkBox finds what a draw has
 * changed. Expected sizes come from measuring other strings or from font metrics, not from fixed
 * numbers, so the checks do not depend on exact glyph sizes. Where exact placement matters, a red
 * background colour makes the whole text cell show up as ink.
 */
#include "platform/DrawText.h"

#include "platform/Drawing.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace morvane {
namespace {

constexpr ColorRef kBack = RGB(236, 233, 216);
constexpr ColorRef kText = RGB(56, 80, 152);

// The background mode stays as CreateSurfaceDC leaves it. Tests that want only the glyphs set
// TRANSPARENT themselves, and tests that compare cell boxes set a background colour unlike kBack,
// since otherwise inkBox could not see the cell.
DeviceContext textSurface(int width, int height)
{
    DeviceContext dc = CreateSurfaceDC(width, height, kBack);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8.25);
    dc.font = font;
    SetTextColor(dc, kText);
    return dc;
}

// The rectangle is taken by value, so the caller's copy stays as it was and only the returned one
// carries the measured right and bottom.
Rect measure(DeviceContext& dc, const QString& text, Rect rc, std::uint32_t flags = 0)
{
    DrawText(dc, text, rc, flags | DT_CALCRECT);
    return rc;
}

// The bounding box of the pixels that differ from the background, as a rectangle.
Rect inkBox(const DeviceContext& dc, ColorRef back = kBack)
{
    // Starts inside out so that the first differing pixel sets all four sides: one pixel at (3, 4)
    // gives {3, 4, 4, 5}. With no ink these extreme values are returned unchanged, and the
    // inverted rectangle test relies on that.
    Rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int y = 0; y < dc.bitmap->pixels.height(); ++y) {
        for (int x = 0; x < dc.bitmap->pixels.width(); ++x) {
            // The loops count device pixels while GetPixel takes logical ones. The two agree only
            // at scale 1, which these surfaces have.
            if (GetPixel(dc, x, y) != back) {
                box = Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
            }
        }
    }
    return box;
}

TEST(DrawTextTest, MeasuringKeepsLeftAndTopAndDrawsNothing)
{
    DeviceContext dc = textSurface(200, 60);
    // A QImage shares its data until one copy is written to, so a draw into the surface would
    // leave the old pixels here.
    const QImage before = dc.bitmap->pixels;
    const Rect rc = measure(dc, QStringLiteral("MAIN STATS"), Rect{2, 3, 180, 40});
    EXPECT_EQ(rc.left, 2);
    EXPECT_EQ(rc.top, 3);
    // The metrics are made for the surface's own image, so that they use the same resolution as
    // the layout.
    const QFontMetrics fm(QFont(dc.font), &dc.bitmap->pixels);
    EXPECT_EQ(rc.bottom - rc.top, fm.height());
    EXPECT_GT(rc.right - rc.left, 0);
    EXPECT_LT(rc.right, 180); // as wide as the text, not as the rectangle
    EXPECT_EQ(dc.bitmap->pixels, before);

    Rect empty{5, 6, 50, 50};
    // Empty text has no line at all: the height is 0 and the rectangle collapses onto its left top
    // corner.
    EXPECT_EQ(DrawText(dc, QString(), empty, DT_CALCRECT), 0);
    EXPECT_EQ(empty, (Rect{5, 6, 5, 6}));
}

TEST(DrawTextTest, WordBreakWrapsAtSpacesOnlyWhereTooWide)
{
    DeviceContext dc = textSurface(300, 100);
    const QString text = QStringLiteral("LEARNABLE TMs/HMs");
    const Rect oneLine = measure(dc, text, Rect{0, 0, 300, 0}, DT_WORDBREAK);
    // The top is 0, so the bottom is the height of one line.
    const int lineHeight = oneLine.bottom;
    const Rect first = measure(dc, QStringLiteral("LEARNABLE"), Rect{0, 0, 300, 0});
    const Rect second = measure(dc, QStringLiteral("TMs/HMs"), Rect{0, 0, 300, 0});

    // Narrower than the whole text: two lines, as wide as the wider word.
    const Rect wrapped = measure(dc, text, Rect{0, 0, oneLine.right - 1, 0}, DT_WORDBREAK);
    EXPECT_EQ(wrapped.bottom, 2 * lineHeight);
    // The space at the break adds no width, so the box is exactly as wide as the wider word.
    EXPECT_EQ(wrapped.right, std::max(first.right, second.right));
    // Narrower than a word: the word is not split and the box grows past the rectangle.
    const Rect tooNarrow = measure(dc, text, Rect{0, 0, 5, 0}, DT_WORDBREAK);
    EXPECT_EQ(tooNarrow.bottom, 2 * lineHeight);
    EXPECT_EQ(tooNarrow.right, std::max(first.right, second.right));
    // Without the flag only line breaks break.
    EXPECT_EQ(measure(dc, text, Rect{0, 0, 5, 0}).bottom, lineHeight);
    // A carriage return with its line feed is one break. Counted apart, they would give four lines
    // instead of three.
    EXPECT_EQ(measure(dc, QStringLiteral("a\r\nb\nc"), Rect{0, 0, 5, 0}).bottom, 3 * lineHeight);
    EXPECT_EQ(measure(dc, QStringLiteral("a\nb"), Rect{0, 0, 5, 0}, DT_SINGLELINE).bottom,
              lineHeight);
}

TEST(DrawTextTest, PrefixesAreRemovedUnlessAsked)
{
    DeviceContext dc = textSurface(300, 60);
    // Without DT_WORDBREAK the width plays no part in the layout, so an empty rectangle is enough
    // to measure in.
    const Rect plain = measure(dc, QStringLiteral("Main"), Rect{});
    EXPECT_EQ(measure(dc, QStringLiteral("&Main"), Rect{}), plain);
    // A trailing & has no letter to mark and is dropped; a doubled one, below, leaves a single
    // visible &.
    EXPECT_EQ(measure(dc, QStringLiteral("Main&"), Rect{}), plain);
    EXPECT_EQ(measure(dc, QStringLiteral("A&&B"), Rect{}),
              measure(dc, QStringLiteral("A&B"), Rect{}, DT_NOPREFIX));
    EXPECT_GT(measure(dc, QStringLiteral("&Main"), Rect{}, DT_NOPREFIX).right, plain.right);
}

TEST(DrawTextTest, TransparentTextSetsOnlyTextColourInsideTheBox)
{
    DeviceContext dc = textSurface(200, 40);
    SetBkMode(dc, TRANSPARENT);
    // Red must not appear anywhere in transparent mode; a single red pixel fails the kBack check
    // below.
    SetBkColor(dc, RGB(255, 0, 0));
    Rect box = measure(dc, QStringLiteral("MAIN STATS"), Rect{10, 5, 200, 40});
    // The box is exactly as large as the text, so centring must not move it and word breaking must
    // not wrap at a width that just fits.
    DrawText(dc, QStringLiteral("MAIN STATS"), box, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    int textPixels = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            const ColorRef c = GetPixel(dc, x, y);
            if (c == kText) {
                ++textPixels;
                EXPECT_TRUE(PtInRect(box, x, y)) << x << "," << y;
            } else {
                // Each pixel is either pure text colour or untouched background, so smoothed glyph
                // edges would fail here too.
                EXPECT_EQ(c, kBack) << x << "," << y;
            }
        }
    }
    // Keeps the test from passing when nothing was drawn.
    EXPECT_GT(textPixels, 20);
}

TEST(DrawTextTest, OpaqueTextFillsItsCellsWithTheBackgroundColour)
{
    DeviceContext dc = textSurface(200, 40);
    SetBkColor(dc, RGB(255, 0, 0));
    Rect box = measure(dc, QStringLiteral("Tab1"), Rect{10, 5, 200, 40});
    Rect drawn = box;
    DrawText(dc, QStringLiteral("Tab1"), drawn, 0);
    // Equality means that the filled cells reach every edge of the measured box, including the
    // rows above and below the glyphs.
    EXPECT_EQ(inkBox(dc), box);
    EXPECT_EQ(GetPixel(dc, box.left, box.top), RGB(255, 0, 0));
}

TEST(DrawTextTest, PlacementCentresLinesAndSingleLinesVertically)
{
    DeviceContext dc = textSurface(200, 60);
    SetBkColor(dc, RGB(255, 0, 0));
    const Rect size = measure(dc, QStringLiteral("Tab1"), Rect{});
    Rect rc{20, 10, 120, 50};
    const std::int32_t offset =
        DrawText(dc, QStringLiteral("Tab1"), rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Integer division puts an odd pixel to the right and below. Text of 25 x 13 would start at 20
    // + 75 / 2 = 57 and 10 + 27 / 2 = 23.
    const int left = 20 + (100 - size.right) / 2;
    const int top = 10 + (40 - size.bottom) / 2;
    EXPECT_EQ(inkBox(dc), (Rect{left, top, left + size.right, top + size.bottom}));
    // The result is the distance from the rectangle's top to the text's bottom, not the text
    // height alone; in the 25 x 13 example it is 13 + 13 = 26.
    EXPECT_EQ(offset, top - 10 + size.bottom);

    // Without the single-line flag the vertical centring has no effect.
    DeviceContext top2 = textSurface(200, 60);
    SetBkColor(top2, RGB(255, 0, 0));
    Rect rc2{20, 10, 120, 50};
    // The text stays at the top, so the returned offset equals its plain height.
    EXPECT_EQ(DrawText(top2, QStringLiteral("Tab1"), rc2, DT_RIGHT | DT_VCENTER), size.bottom);
    EXPECT_EQ(inkBox(top2), (Rect{120 - size.right, 10, 120, 10 + size.bottom}));
}

TEST(DrawTextTest, ClipsToTheRectangleUnlessToldNot)
{
    DeviceContext dc = textSurface(200, 40);
    SetBkColor(dc, RGB(255, 0, 0));
    // Only 4 pixels wide, less than the text needs, so that an unclipped draw must cross the right
    // edge.
    Rect small{10, 5, 14, 40};
    DrawText(dc, QStringLiteral("MAIN STATS"), small, 0);
    const Rect clipped = inkBox(dc);
    EXPECT_GE(clipped.left, 10);
    EXPECT_LE(clipped.right, 14);

    DeviceContext free = textSurface(200, 40);
    SetBkColor(free, RGB(255, 0, 0));
    Rect small2{10, 5, 14, 40};
    DrawText(free, QStringLiteral("MAIN STATS"), small2, DT_NOCLIP);
    EXPECT_GT(inkBox(free).right, 14);

    DeviceContext inverted = textSurface(50, 20);
    // The left edge lies right of the right edge, so the clip area is empty and no pixel may
    // change.
    Rect back{30, 5, 10, 15};
    DrawText(inverted, QStringLiteral("Tab"), back, 0);
    EXPECT_EQ(inkBox(inverted), (Rect{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}));
}

TEST(DrawTextTest, AccessKeyIsUnderlined)
{
    DeviceContext plain = textSurface(100, 30);
    DeviceContext keyed = textSurface(100, 30);
    SetBkMode(plain, TRANSPARENT);
    SetBkMode(keyed, TRANSPARENT);
    // Both texts start from equal rectangles, so the prefix is the only cause of any difference
    // between the two surfaces.
    Rect a{2, 2, 100, 30};
    Rect b = a;
    DrawText(plain, QStringLiteral("Moves"), a, 0);
    DrawText(keyed, QStringLiteral("&Moves"), b, 0);
    const Rect plainBox = inkBox(plain);
    const Rect keyedBox = inkBox(keyed);
    // The underline runs along the letter's whole advance, from the pen position.
    EXPECT_EQ(keyedBox.left, 2);
    EXPECT_EQ(keyedBox.right, plainBox.right);
    EXPECT_GT(keyedBox.bottom, plainBox.bottom); // the underline lies below the letters
    // ... and under the first letter only.
    const int row = keyedBox.bottom - 1;
    const QFontMetrics fm(QFont(keyed.font), &keyed.bitmap->pixels);
    const int mWidth = fm.horizontalAdvance(QStringLiteral("M"));
    EXPECT_EQ(GetPixel(keyed, 2, row), kText);
    EXPECT_EQ(GetPixel(keyed, 2 + mWidth - 1, row), kText);
    // One column is skipped after the letter's advance before the background is expected again.
    EXPECT_EQ(GetPixel(keyed, 2 + mWidth + 1, row), kBack);
}

} // namespace
} // namespace morvane
