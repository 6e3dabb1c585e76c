/*
 * Lays tabs out left to right from their widths and derives the selected outline and page area.
 */
#include "TabGeometry.h"

namespace morvane::TabGeometry {

std::vector<Rect> tabRects(std::span<const std::int32_t> widths, std::int32_t tabHeight)
{
    std::vector<Rect> rects;
    rects.reserve(widths.size());
    std::int32_t left = FirstTabLeft;
    for (const std::int32_t width : widths) {
        // Widths 50 and 60 give left/right 2/52 and 54/114; tabHeight is the bottom coordinate,
        // not the outline's height.
        rects.push_back(Rect{left, TabTop, SaturatingAdd(left, width), tabHeight});
        left = SaturatingAdd(rects.back().right, TabGap);
    }
    return rects;
}

Rect selectedRect(const Rect& tab)
{
    Rect grown = tab;
    InflateRect(grown, SelectedGrowth, SelectedGrowth);
    return grown;
}

Rect pageRect(const Rect& client, std::int32_t tabHeight)
{
    Rect page = client;
    page.top = SaturatingAdd(client.top, tabHeight);
    return page;
}

} // namespace morvane::TabGeometry
