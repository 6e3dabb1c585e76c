// Where the property sheet opens beside the designer's window.
#include "SheetPlacement.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(SheetPlacementTest, RightOfTheWindowElseLeftElseNowhere)
{
    const QSize sheet(350, 330);
    struct Case
    {
        QRect window;
        QRect room;
        std::optional<QPoint> expected;
    };
    const Case cases[] = {
        // Room on the right: beside it, level with the window.
        {{100, 50, 480, 500}, {0, 0, 1280, 800}, QPoint(588, 50)},
        // Not on the right, but on the left.
        {{700, 50, 480, 500}, {0, 0, 1280, 800}, QPoint(342, 50)},
        // Neither side: the platform decides.
        {{300, 50, 480, 500}, {0, 0, 1024, 768}, std::nullopt},
        // Kept within the room's height: a window low on the screen.
        {{100, 600, 480, 500}, {0, 0, 1280, 800}, QPoint(588, 470)},
        // A room that does not start at the origin (a second screen, a panel at the left).
        {{1400, 30, 480, 500}, {1280, 24, 1280, 776}, QPoint(1888, 30)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SheetPlacement(c.window, sheet, c.room), c.expected)
            << c.window.x() << "," << c.window.y();
    }
}

} // namespace
} // namespace morvane
