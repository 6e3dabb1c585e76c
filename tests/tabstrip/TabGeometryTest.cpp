/*
 * Checks the rectangles computed for a row of tabs, for the selected tab and for the page area
 * below the row. The inputs are plain numbers, so no widget is needed.
 */
#include "tabstrip/TabGeometry.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace morvane {
namespace {

constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();

struct RowCase
{
    const char* name;
    std::vector<std::int32_t> widths;
    // The expected bottom edge of the tabs, not a distance from their top: 22 gives rows from 2 to
    // 22.
    std::int32_t tabHeight;
    std::vector<Rect> expected;
};

class TabRowGeometry : public testing::TestWithParam<RowCase>
{};

TEST_P(TabRowGeometry, PlacesTabsLeftToRightWithOneColumnBetweenOutlines)
{
    const RowCase& c = GetParam();
    EXPECT_EQ(TabGeometry::tabRects(c.widths, c.tabHeight), c.expected);
}

// Each tab starts 2 past the right edge of the one before: widths 85 and 135 give 2 to 87, then 89
// to 224. Sums beyond the 32-bit range stay at its maximum instead of wrapping to negative
// positions.
INSTANTIATE_TEST_SUITE_P(
    Rows, TabRowGeometry,
    testing::Values(RowCase{"MainWindow", {85, 135}, 22, {{2, 2, 87, 22}, {89, 2, 224, 22}}},
                    RowCase{"ThreeNewTabs",
                            {60, 60, 60},
                            25,
                            {{2, 2, 62, 25}, {64, 2, 124, 25}, {126, 2, 186, 25}}},
                    RowCase{
                        "ZeroWidthTabStillAdvances", {0, 10}, 22, {{2, 2, 2, 22}, {4, 2, 14, 22}}},
                    RowCase{"NoTabs", {}, 22, {}},
                    RowCase{"HugeWidthsStopAtTheRangeEnd",
                            {Max32, 10},
                            22,
                            {{2, 2, Max32, 22}, {Max32, 2, Max32, 22}}}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(TabGeometry, SelectedTabGrowsTwoPixelsOnEverySide)
{
    // The main window's strip with tab 1, then tab 2, selected.
    EXPECT_EQ(TabGeometry::selectedRect(Rect{2, 2, 87, 22}), (Rect{0, 0, 89, 24}));
    // The grown rectangle reaches to 87, the right edge of tab 1, and so fills the gap between
    // them.
    EXPECT_EQ(TabGeometry::selectedRect(Rect{89, 2, 224, 22}), (Rect{87, 0, 226, 24}));
}

TEST(TabGeometry, PageAreaStartsBelowTheTabRow)
{
    // Only the top edge moves; a tab height of 0 leaves the whole area to the page.
    EXPECT_EQ(TabGeometry::pageRect(Rect{0, 0, 465, 447}, 22), (Rect{0, 22, 465, 447}));
    EXPECT_EQ(TabGeometry::pageRect(Rect{0, 0, 100, 50}, 0), (Rect{0, 0, 100, 50}));
}

} // namespace
} // namespace morvane
