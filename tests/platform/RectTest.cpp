/*
 * Checks that the rectangle helpers change their first argument in place, stop at the ends of the
 * 32-bit range instead of wrapping, and treat right and bottom edges as outside.
 */
#include "platform/Rect.h"

#include <gtest/gtest.h>
#include <limits>

namespace morvane {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(RectTest, HelpersEditInPlace)
{
    Rect rc{1, 2, 3, 4};
    Rect copy;
    CopyRect(copy, rc);
    EXPECT_EQ(copy, (Rect{1, 2, 3, 4}));
    OffsetRect(copy, 10, -2);
    EXPECT_EQ(copy, (Rect{11, 0, 13, 2}));
    InflateRect(copy, 2, 3);
    EXPECT_EQ(copy, (Rect{9, -3, 15, 5}));
    InflateRect(copy, -1, -1);
    EXPECT_EQ(copy, (Rect{10, -2, 14, 4}));
    SetRectEmpty(copy);
    EXPECT_EQ(copy, Rect{});
}

TEST(RectTest, EdgesStopAtTheEndsOfTheRange)
{
    Rect rc{kMax - 1, kMin + 1, kMax, 0};
    OffsetRect(rc, 5, -5);
    EXPECT_EQ(rc, (Rect{kMax, kMin, kMax, -5}));
    Rect wide{0, 0, 1, 1};
    // Inflating by kMin subtracts it from left and top, and 0 - kMin is one more than kMax, so
    // both stop at kMax; right and bottom become 1 + kMin, which fits.
    InflateRect(wide, kMin, kMin);
    EXPECT_EQ(wide, (Rect{kMax, kMax, kMin + 1, kMin + 1}));
}

TEST(RectTest, PointInRectExcludesRightAndBottomEdges)
{
    const Rect rc{2, 2, 87, 22};
    struct Case
    {
        std::int32_t x, y;
        bool inside;
    };
    for (const Case& c : {Case{2, 2, true}, Case{86, 21, true}, Case{87, 10, false},
                          Case{10, 22, false}, Case{1, 10, false}, Case{10, 1, false}}) {
        EXPECT_EQ(PtInRect(rc, c.x, c.y), c.inside) << c.x << "," << c.y;
    }
    // With left equal to right, no x can pass both edge tests.
    EXPECT_FALSE(PtInRect(Rect{5, 5, 5, 9}, 5, 6));
}

} // namespace
} // namespace morvane
