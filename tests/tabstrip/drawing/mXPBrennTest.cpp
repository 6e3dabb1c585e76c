/*
 * Checks the helpers of the mXPBrenn namespace for colour offsets, rectangles, lines, gradients
 * and text. The drawing tests mostly fill a small surface with kBack and read pixels back, so
 * kBack stands for unpainted. Several helpers also write to their arguments: resolved colours,
 * channel values and rectangles come back changed, and the tests check those next to the pixels.
 * Some gradient tests share grey(), which paints a single column and returns its rows from the
 * bottom up together with the changed rectangle.
 */
#include "tabstrip/drawing/mXPBrenn.h"

#include "platform/Drawing.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <limits>

namespace morvane {
namespace {

using namespace mXPBrenn;

constexpr ColorRef kBack = RGB(255, 0, 0); // never one of the greys drawn below

TEST(OffsetColorTest, ResolvesThenOffsetsAndClampsEachChannel)
{
    struct Case
    {
        OleColor in;
        std::int32_t offset;
        int r, g, b;
    };
    // Clamping works channel by channel: 252 + 5 gives 255 while 2 and 40 become 7 and 45. The
    // last two rows use the ends of the 32-bit range, where 1 + 2147483647 no longer fits, and
    // still expect 255 and 0.
    const Case cases[] = {
        {RGB(236, 233, 216), 5, 241, 238, 221},
        {RGB(236, 233, 216), -15, 221, 218, 201},
        {RGB(236, 233, 216), 0, 236, 233, 216},
        {RGB(252, 2, 40), 5, 255, 7, 45},
        {RGB(250, 100, 3), 10, 255, 110, 13},
        {RGB(250, 100, 3), -10, 240, 90, 0},
        {0x80000012, 0, 0, 0, 0},       // button text
        {0x8000000F, 5, 241, 238, 221}, // button face
        {0x8000001F, 10, 10, 10, 10},   // unresolvable: black, offset all the same
        {0x02123456, 0, 0, 0, 0},
        {RGB(1, 2, 3), std::numeric_limits<std::int32_t>::max(), 255, 255, 255},
        {RGB(1, 2, 3), std::numeric_limits<std::int32_t>::min(), 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Start values outside 0 to 255, so an output left unwritten cannot match.
        std::int32_t r = -1;
        std::int32_t g = -1;
        std::int32_t b = -1;
        EXPECT_EQ(OffsetColor(c.in, r, g, b, c.offset, nullptr), RGB(c.r, c.g, c.b))
            << std::hex << c.in << std::dec << " " << c.offset;
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
    }
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
    // Red is in the low byte: 241 + 238 * 256 + 221 * 65536 = 14544625.
    EXPECT_EQ(OffsetColor(RGB(236, 233, 216), r, g, b, 5, nullptr), 14544625u);
    EXPECT_EQ(OffsetColor(RGB(236, 233, 216), r, g, b, -15, nullptr), 13228765u);
}

TEST(DrawRectTest, FillsOnlyForMinusOneAndLeavesTheResolvedColour)
{
    struct Case
    {
        std::int16_t fill;
        bool filled;
    };
    for (const Case& c : {Case{-1, true}, Case{1, false}, Case{0, false}}) {
        DeviceContext dc = CreateSurfaceDC(6, 6, kBack);
        OleColor color = 0x80000012; // button text: black
        // Right and bottom are exclusive: the outline runs through 1 and 4, (2, 2) is inside and
        // (5, 5) outside. The colour is passed by reference and comes back resolved, here as 0.
        DrawRect(dc, Rect{1, 1, 5, 5}, color, c.fill);
        EXPECT_EQ(color, 0u) << c.fill;
        EXPECT_EQ(GetPixel(dc, 1, 1), 0u) << c.fill;
        EXPECT_EQ(GetPixel(dc, 4, 4), 0u) << c.fill;
        EXPECT_EQ(GetPixel(dc, 2, 2), c.filled ? 0u : kBack) << c.fill;
        EXPECT_EQ(GetPixel(dc, 5, 5), kBack) << c.fill;
    }
    DeviceContext dc = CreateSurfaceDC(2, 2, kBack);
    OleColor bad = 0x7F000000;
    DrawRect(dc, Rect{0, 0, 2, 2}, bad, -1);
    EXPECT_EQ(bad, 0u);
    EXPECT_EQ(GetPixel(dc, 1, 1), 0u);
}

TEST(DrawLineTest, LeavesOutTheEndAndRestoresThePen)
{
    DeviceContext dc = CreateSurfaceDC(12, 4, kBack);
    const PenHandle pen = dc.pen;
    DrawLine(dc, 5, 2, 10, 2, RGB(152, 160, 160), 1);
    EXPECT_EQ(dc.pen, pen);
    // The end point is exclusive, so 5 to 10 paints columns 5 to 9; row 1 shows that the line does
    // not spread upwards.
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(GetPixel(dc, x, 2), (x >= 5 && x <= 9) ? RGB(152, 160, 160) : kBack) << x;
        EXPECT_EQ(GetPixel(dc, x, 1), kBack) << x;
    }
    DrawPixel(dc, 11, 0, RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dc, 11, 0), RGB(1, 2, 3));
}

// Paints a grey gradient from black towards white into a 3-column surface and reads the
// colour of every row back (bottom row first) until the first unpainted one.
struct GradientResult
{
    std::vector<ColorRef> rows; // from the bottom edge upwards
    Rect rc;
};
GradientResult grey(std::int32_t span, std::int32_t bottom, OleColor start = RGB(0, 0, 0),
                    OleColor end = RGB(255, 255, 255))
{
    DeviceContext dc = CreateSurfaceDC(3, bottom + 4, kBack);
    GradientResult result;
    result.rc = Rect{1, 0, 2, bottom};
    DrawGradient(dc, end, start, result.rc, span, 0);
    // Stops at the first unpainted row or after row 0, so bottom must exceed the expected row
    // count or the result is cut short.
    for (int y = bottom - 1; y >= 0 && GetPixel(dc, 1, y) != kBack; --y) {
        result.rows.push_back(GetPixel(dc, 1, y));
        EXPECT_EQ(GetPixel(dc, 0, y), kBack); // the side edges hold
        EXPECT_EQ(GetPixel(dc, 2, y), kBack);
    }
    EXPECT_EQ(GetPixel(dc, 1, bottom), kBack); // nothing below the bottom edge
    return result;
}

ColorRef greyOf(int v)
{
    return RGB(v, v, v);
}

TEST(DrawGradientTest, TheStripsOfTheUnselectedTab)
{
    // The main window's tab body: rows 21 up to 4.
    DeviceContext dc = CreateSurfaceDC(10, 30, kBack);
    Rect body{3, 2, 87, 22};
    DrawGradient(dc, RGB(241, 238, 221), RGB(221, 218, 201), body, 17, 0);
    // Strips 0 and 1 both have the start colour; strip j after that adds 20 * (j - 1) / 17,
    // rounded. For j = 4 that is 3.53, so 221 becomes 225.
    const int expected[][3] = {{221, 218, 201}, {221, 218, 201}, {222, 219, 202}, {223, 220, 203},
                               {225, 222, 205}, {226, 223, 206}, {227, 224, 207}, {228, 225, 208},
                               {229, 226, 209}, {230, 227, 210}, {232, 229, 212}, {233, 230, 213},
                               {234, 231, 214}, {235, 232, 215}, {236, 233, 216}, {237, 234, 217},
                               {239, 236, 219}, {240, 237, 220}};
    for (int i = 0; i < 18; ++i) {
        const int row = 21 - i;
        EXPECT_EQ(GetPixel(dc, 5, row), RGB(expected[i][0], expected[i][1], expected[i][2]))
            << "row " << row;
    }
    // Row 3 lies inside the rectangle passed in but stays unpainted: the span of 17 sets the
    // length, 18 rows, and not the top edge.
    EXPECT_EQ(GetPixel(dc, 5, 3), kBack);
    EXPECT_EQ(GetPixel(dc, 5, 22), kBack);
    EXPECT_EQ(GetPixel(dc, 2, 10), kBack);
    // The rectangle comes back collapsed on the top edge of the last strip, so a caller that still
    // needs the body must keep a copy.
    EXPECT_EQ(body, (Rect{3, 4, 87, 4}));
}

TEST(DrawGradientTest, StripCountsAndColours)
{
    struct Case
    {
        std::int32_t span;
        std::size_t rows;
        std::vector<std::pair<std::size_t, int>> samples; // row from the bottom, grey level
    };
    // The counts fit a step of span / 255 in whole numbers, at least 1, and span / step + 1 strips
    // of step rows each: 510 gives step 2, 256 strips and 512 rows.
    const Case cases[] = {
        // step 1, 301 strips; strip j >= 1 is round(255 (j - 1) / 300), 127.5 going to 128.
        {300, 301, {{0, 0}, {1, 0}, {2, 1}, {150, 127}, {151, 128}, {300, 254}}},
        // step 2, 256 strips of two rows, 512 rows; strip j >= 1 is j - 1.
        {510, 512, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {510, 254}, {511, 254}}},
        // the end colour is reached only where the rounding gets there
        {17, 18, {{0, 0}, {1, 0}, {2, 15}, {17, 240}}},
        // a span of 0: one strip, in the start colour
        {0, 1, {{0, 0}}},
        // step 3 from a span of 765: 256 strips
        {765, 768, {{0, 0}, {767, 254}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.span);
        const GradientResult r = grey(c.span, 800);
        // Has to stop the test on a wrong count, since the samples index into rows.
        ASSERT_EQ(r.rows.size(), c.rows);
        for (const auto& [row, level] : c.samples) {
            EXPECT_EQ(r.rows[row], greyOf(level)) << "row " << row;
        }
        const std::int32_t top = 800 - std::int32_t(c.rows);
        EXPECT_EQ(r.rc, (Rect{1, top, 2, top}));
    }
}

TEST(DrawGradientTest, NegativeSpanPaintsNothingAndEqualColoursStayFlat)
{
    // A negative span must also leave the rectangle as it was, whereas a span of 0 still paints
    // one strip.
    for (std::int32_t span : {-1, -254, -300, std::numeric_limits<std::int32_t>::min()}) {
        const GradientResult r = grey(span, 50);
        EXPECT_TRUE(r.rows.empty()) << span;
        EXPECT_EQ(r.rc, (Rect{1, 0, 2, 50})) << span;
    }
    const GradientResult flat = grey(40, 50, RGB(9, 9, 9), RGB(9, 9, 9));
    ASSERT_EQ(flat.rows.size(), 41u);
    for (ColorRef c : flat.rows) {
        EXPECT_EQ(c, greyOf(9));
    }
}

TEST(DrawGradientTest, HorizontalStripsRunLeftwardsAndTheTopIsNoLimit)
{
    DeviceContext dc = CreateSurfaceDC(12, 3, kBack);
    Rect rc{8, 1, 10, 2}; // narrower than the strips that will be painted
    DrawGradient(dc, 0x80000012, RGB(255, 255, 255), rc, 3, 1); // towards black
    // Four strips from the right edge: columns 9 and 8 white, then 255 - 255 / 3 = 170 in column 7
    // and 85 in column 6, two columns beyond the rectangle's left edge of 8.
    const ColorRef expected[] = {greyOf(255), greyOf(255), greyOf(170), greyOf(85)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(GetPixel(dc, 9 - i, 1), expected[i]) << i;
        EXPECT_EQ(GetPixel(dc, 9 - i, 0), kBack);
        EXPECT_EQ(GetPixel(dc, 9 - i, 2), kBack);
    }
    EXPECT_EQ(GetPixel(dc, 5, 1), kBack);
    EXPECT_EQ(GetPixel(dc, 10, 1), kBack);
    EXPECT_EQ(rc, (Rect{6, 1, 6, 2}));
}

TEST(RectHelpersTest, ClientAreaAndGrowRect)
{
    QWidget strip;
    strip.resize(465, 447);
    EXPECT_EQ(GetClientArea(&strip), (Rect{0, 0, 465, 447}));
    EXPECT_EQ(GetClientArea(nullptr), Rect{});

    struct Case
    {
        double dx, dy;
        Rect expected;
    };
    // The numbers fit amounts that are rounded first, halves to even, and then applied: 2.5
    // becomes 2, so left is 2 - 2 = 0 and right 87 + 2 = 89. 3.5 becomes 4, and -1.5 becomes -2,
    // which shrinks the rectangle.
    for (const Case& c : {Case{2, 2, {0, 0, 89, 24}}, Case{2.5, 3.5, {0, -2, 89, 26}},
                          Case{-1.5, 0.4, {4, 2, 85, 22}}}) {
        Rect rc{2, 2, 87, 22};
        const Rect copy = GrowRect(rc, c.dx, c.dy);
        EXPECT_EQ(rc, c.expected) << c.dx << "," << c.dy;
        EXPECT_EQ(copy, rc);
    }
}

TEST(TextTest, MeasuresAndWritesTheCodePageText)
{
    DeviceContext dc = CreateSurfaceDC(200, 40, kBack);
    dc.font = QFont(QStringLiteral("DejaVu Sans"), 8);
    SetBkMode(dc, TRANSPARENT);
    // Qualified because the using directive also brings in mXPBrenn::SetTextColor, which would
    // make the plain name ambiguous.
    morvane::SetTextColor(dc, RGB(56, 80, 152));

    Rect one{2, 2, 87, 22};
    MeasureText(dc, QStringLiteral("MAIN STATS"), one);
    Rect narrow{2, 2, 20, 22};
    MeasureText(dc, QStringLiteral("MAIN STATS"), narrow);
    EXPECT_EQ(one.left, 2);
    EXPECT_EQ(one.top, 2);
    EXPECT_EQ(narrow.bottom - narrow.top, 2 * (one.bottom - one.top)); // wrapped at the space

    // A character outside the code page is measured and drawn as "?".
    Rect q{0, 0, 200, 40};
    Rect a{0, 0, 200, 40};
    MeasureText(dc, QStringLiteral("Pok\u00e9 ?"), q);
    MeasureText(dc, QStringLiteral("Pok\u00e9 \u0100"), a);
    EXPECT_EQ(q, a);

    DeviceContext other = dc;
    other.bitmap = CreateColorBitmap(200, 40, kBack);
    WriteText(dc, QStringLiteral("\u2019LEARN \u4e00"), Rect{0, 0, 200, 40}, 0x15);
    WriteText(other, QStringLiteral("\u2019LEARN ?"), Rect{0, 0, 200, 40}, 0x15);
    EXPECT_EQ(dc.bitmap->pixels, other.bitmap->pixels);
    // Without this, two surfaces with nothing drawn on them would also pass as equal.
    EXPECT_NE(dc.bitmap->pixels, CreateColorBitmap(200, 40, kBack)->pixels);
}

TEST(ForwardsTest, ReachThePlatformCalls)
{
    DeviceContext dc = CreateSurfaceDC(1, 1, 0);
    EXPECT_EQ(mXPBrenn::SetTextColor(dc, 0x80123456u), 0u);
    // The top byte is dropped: 0x80123456 is stored as 0x123456 and not looked up as a system
    // colour.
    EXPECT_EQ(GetTextColor(dc), 0x123456u); // passed on as it is: callers give RGB values
    Rect rc{1, 2, 3, 4};
    Rect copy;
    mXPBrenn::CopyRect(copy, rc);
    mXPBrenn::OffsetRect(copy, 1, 1);
    EXPECT_EQ(copy, (Rect{2, 3, 4, 5}));
    mXPBrenn::SetRectEmpty(copy);
    EXPECT_EQ(copy, Rect{});
    BrushHandle brush = CreateSolidBrush(0);
    EXPECT_TRUE(mXPBrenn::DeleteObject(brush));
    // The handle is taken by reference and is null after the deletion.
    EXPECT_EQ(brush, nullptr);
}

} // namespace
} // namespace morvane
