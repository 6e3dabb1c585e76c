// Where the tab strip's tabs and page area lie, as plain arithmetic on the tab widths: the
// drawing code places its outlines with it and input hit-tests against what drawing stored.
#pragma once

#include "platform/Rect.h"

#include <cstdint>
#include <span>
#include <vector>

namespace morvane::TabGeometry {

// Tabs start 2 pixels in from the left and 2 pixels below the top, with a 2-pixel step between
// one tab's left edge + width and the next one's left edge (one empty column between outlines).
inline constexpr std::int32_t FirstTabLeft = 2;
inline constexpr std::int32_t TabTop = 2;
inline constexpr std::int32_t TabGap = 2;
// The selected tab is drawn, and hit-tested, this much larger on every side.
inline constexpr std::int32_t SelectedGrowth = 2;

// The outline rectangles (left, 2, left + width, tabHeight) of tabs 1..n (element 0 is tab 1),
// none of them enlarged. Sums that would leave the 32-bit range stay at its edge instead of
// wrapping.
std::vector<Rect> tabRects(std::span<const std::int32_t> widths, std::int32_t tabHeight);

// The rectangle of a selected tab: its outline grown by 2 on every side.
Rect selectedRect(const Rect& tab);

// The page area: the client rectangle with its top moved down by the tab row's height.
Rect pageRect(const Rect& client, std::int32_t tabHeight);

} // namespace morvane::TabGeometry
