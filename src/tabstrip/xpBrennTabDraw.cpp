// The tab strip's drawing: the whole picture rebuilt in the retained surface on every change
// (for a hidden strip, when it is next painted or its surface is read).
#include "TabGeometry.h"
#include "common/Rounding.h"
#include "drawing/cImageManipulation.h"
#include "drawing/mXPBrenn.h"
#include "platform/DeviceContext.h"
#include "platform/DeviceScale.h"
#include "platform/DrawText.h"
#include "platform/Drawing.h"
#include "xpBrennTab.h"

#include <QPainter>
#include <algorithm>
#include <vector>

namespace morvane {

namespace {

// The three lines of the focus and hot marking, top to bottom.
constexpr ColorRef MarkFirst = RGB(232, 144, 40);
constexpr ColorRef MarkSecond = RGB(255, 208, 56);
constexpr ColorRef MarkThird = RGB(255, 200, 56);

// DT_CENTER | DT_VCENTER | DT_WORDBREAK
constexpr std::uint32_t CaptionFlags = 0x15;

ColorRef resolved(OleColor color)
{
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
    return mXPBrenn::OffsetColor(color, r, g, b, 0, nullptr);
}

// Coordinates come from stored settings and may sit at the ends of the 32-bit range: offsets
// stop there instead of overflowing.
std::int32_t at(std::int32_t v, std::int32_t offset)
{
    return SaturatingAdd(v, offset);
}

// The orange-and-yellow top of a focused or hot tab, along the top three rows of its
// rectangle (the selected tab's enlarged one, which puts it two rows higher).
void drawMarking(DeviceContext& dc, const Rect& r)
{
    mXPBrenn::DrawLine(dc, at(r.left, 2), r.top, at(r.right, -1), r.top, MarkFirst, 1);
    mXPBrenn::DrawLine(dc, at(r.left, 2), at(r.top, 1), at(r.right, -1), at(r.top, 1), MarkSecond,
                       1);
    mXPBrenn::DrawLine(dc, at(r.left, 1), at(r.top, 2), r.right, at(r.top, 2), MarkThird, 1);
}

} // namespace

void xpBrennTab::DrawTab()
{
    if (m_alignment == 0 || m_alignment == 1) {
        DrawTabTop();
    }
    emit Redrawn();
}

void xpBrennTab::GetPictureSize(const Picture* pPicture, float& picX, float& picY)
{
    picX = 0;
    picY = 0;
    if (pPicture != nullptr) {
        picX = HimetricToPixels(pPicture->width());
        picY = HimetricToPixels(pPicture->height());
    }
}

void xpBrennTab::DrawTabTop()
{
    layOutTabs();
    // The picture of a strip no one can see yet waits for its first paint (or for a look at
    // the surface): start-up sets a dozen properties, each of which draws.
    m_surfaceStale = true;
    if (isVisible()) {
        paintSurface();
        update(); // show the finished picture
    }
}

// Where the tabs and the page are: what input hit-tests, placed on every draw.
void xpBrennTab::layOutTabs()
{
    const std::int32_t n = m_numberOfTabs;
    const std::int32_t tabHeight = m_tabHeight;
    m_pageRect = TabGeometry::pageRect(mXPBrenn::GetClientArea(this), tabHeight);
    // Drawing the frame and the selected tab's fill turns their colours into RGB values, stored
    // back, as the colour properties then read.
    m_frameColor = resolved(m_frameColor);

    std::vector<std::int32_t> widths;
    for (std::int32_t i = 1; i <= n; ++i) {
        widths.push_back(m_tabItems[static_cast<std::size_t>(i)].TabWidth);
    }
    const std::vector<Rect> row = TabGeometry::tabRects(widths, tabHeight);
    for (std::int32_t i = 1; i <= n; ++i) {
        cTabs& tab = m_tabItems[static_cast<std::size_t>(i)];
        const Rect& r = row[static_cast<std::size_t>(i) - 1];
        tab.TabLeft = r.left;
        tab.TabTop = r.top;
        tab.TabHeight = tabHeight;
        if (m_tabRects.size() < static_cast<std::size_t>(i) + 1) {
            m_tabRects.resize(static_cast<std::size_t>(i) + 1);
        }
        m_tabRects[static_cast<std::size_t>(i)] = r;
    }
    // After DeleteTab no rectangle is kept past the last tab; without tabs the list stays.
    if (n > 0 && m_tabRects.size() > static_cast<std::size_t>(n) + 1) {
        m_tabRects.resize(static_cast<std::size_t>(n) + 1);
    }
    if (n > 0) {
        if (m_selectedTab == 0) {
            m_selectedTab = 1; // the member alone: drawing raises no events
        }
        if (isTab(m_selectedTab)) {
            // Stored enlarged: input hit-tests the selected tab as drawn.
            Rect& stored = m_tabRects[static_cast<std::size_t>(m_selectedTab)];
            stored = TabGeometry::selectedRect(stored);
            m_backColor = resolved(m_backColor);
        }
    }
}

void xpBrennTab::paintSurfaceIfStale() const
{
    if (m_surfaceStale) {
        paintSurface();
    }
}

// The whole picture, in the places layOutTabs() left.
void xpBrennTab::paintSurface() const
{
    m_surfaceStale = false;
    const cImageManipulation painter; // lives for this one draw, with its palette
    const std::int32_t n = m_numberOfTabs;
    const std::int32_t tabHeight = m_tabHeight;

    // The surface follows the client size (at least 1 x 1) and the screen's device-pixel ratio:
    // everything below is placed in the client's pixels and drawn at the screen's resolution.
    const QSize surfaceSize(std::max(width(), 1), std::max(height(), 1));
    const double scale = SaneScale(devicePixelRatioF());
    if (!m_surface.bitmap || m_surfaceSize != surfaceSize || m_surface.bitmap->scale != scale) {
        m_surface = CreateSurfaceDC(surfaceSize.width(), surfaceSize.height(), 0, scale);
        m_surfaceSize = surfaceSize;
    }
    DeviceContext& dc = m_surface;
    // Antialiased captions keep the measured text box and space their letters evenly, where
    // whole-pixel glyphs under the default hinting crowd some and part others.
    dc.font = withSmoothing(m_font, true);
    SetTextColor(dc, resolved(m_windowForeColor));
    SetBkMode(dc, TRANSPARENT);

    // Page frame.
    FillRect(dc, Rect{0, 0, surfaceSize.width(), surfaceSize.height()},
             CreateSolidBrush(resolved(m_windowBackColor)));
    OleColor frameColor = m_frameColor;
    mXPBrenn::DrawRect(dc, m_pageRect, frameColor, 0);

    // Tab outlines, at the places before the selected tab is enlarged.
    std::vector<std::int32_t> widths;
    for (std::int32_t i = 1; i <= n; ++i) {
        widths.push_back(m_tabItems[static_cast<std::size_t>(i)].TabWidth);
    }
    const std::vector<Rect> row = TabGeometry::tabRects(widths, tabHeight);
    for (std::int32_t i = 1; i <= n; ++i) {
        const Rect& r = row[static_cast<std::size_t>(i) - 1];
        const ColorRef frame = m_frameColor;
        mXPBrenn::DrawLine(dc, r.left, at(r.top, 2), r.left, r.bottom, frame, 1);
        mXPBrenn::DrawLine(dc, at(r.left, 2), r.top, at(r.right, -1), r.top, frame, 1);
        mXPBrenn::DrawLine(dc, r.right, at(r.top, 2), r.right, r.bottom, frame, 1);
        mXPBrenn::DrawPixel(dc, at(r.left, 1), at(r.top, 1), frame);
        mXPBrenn::DrawPixel(dc, at(r.right, -1), at(r.top, 1), frame);
    }

    // Unselected tab bodies: a gradient slightly darker at the bottom than the background.
    const std::int32_t drawnSelected = m_selectedTab;
    for (std::int32_t i = 1; i <= n; ++i) {
        if (i == drawnSelected) {
            continue;
        }
        Rect body;
        mXPBrenn::SetRectEmpty(body);
        mXPBrenn::CopyRect(body, m_tabRects[static_cast<std::size_t>(i)]);
        body.left = at(body.left, 1);
        std::int32_t r = 0;
        std::int32_t g = 0;
        std::int32_t b = 0;
        const ColorRef light = mXPBrenn::OffsetColor(m_backColor, r, g, b, 5, nullptr);
        const ColorRef dark = mXPBrenn::OffsetColor(m_backColor, r, g, b, -15, nullptr);
        mXPBrenn::DrawGradient(dc, light, dark, body, at(tabHeight, -5), 0);
    }

    if (n > 0) {
        // A selection past the last tab (or below the first) shows no tab as selected.
        if (isTab(m_selectedTab)) {
            const Rect s = m_tabRects[static_cast<std::size_t>(m_selectedTab)];
            OleColor fill = m_backColor;
            mXPBrenn::DrawRect(dc, s, fill, -1);
            const ColorRef frame = m_frameColor;
            mXPBrenn::DrawLine(dc, s.left, at(s.top, 2), s.left, at(s.bottom, -1), frame, 1);
            mXPBrenn::DrawLine(dc, s.right, at(s.top, 2), s.right, at(s.bottom, -1), frame, 1);
            mXPBrenn::DrawLine(dc, at(s.left, 2), s.top, at(s.right, -1), s.top, frame, 1);
            // The fill of a first tab covers the page frame's left column: restore it.
            mXPBrenn::DrawPixel(dc, 0, at(tabHeight, 1), frame);
            mXPBrenn::DrawPixel(dc, at(s.left, 1), at(s.top, 1), frame);
            mXPBrenn::DrawPixel(dc, at(s.right, -1), at(s.top, 1), frame);
            if (m_hasFocus) {
                drawMarking(dc, s);
            }
        }
        if (isTab(m_hotTab) && m_hotTab != m_selectedTab) {
            drawMarking(dc, m_tabRects[static_cast<std::size_t>(m_hotTab)]);
        }
    }

    // Pictures and captions.
    for (std::int32_t i = 1; i <= n; ++i) {
        const cTabs& tab = m_tabItems[static_cast<std::size_t>(i)];
        const Rect& tabRect = m_tabRects[static_cast<std::size_t>(i)];
        Rect caption;
        mXPBrenn::SetRectEmpty(caption);
        mXPBrenn::CopyRect(caption, tabRect);
        mXPBrenn::MeasureText(dc, tab.TabCaption, caption);
        float picX = 0;
        float picY = 0;
        GetPictureSize(tab.TabIcon().get(), picX, picY);
        const std::int32_t dy =
            RoundToInt32((double(tabHeight) + caption.top - caption.bottom) / 2.0);
        mXPBrenn::OffsetRect(caption, RoundToInt32(8.0 + picX), dy);
        painter.PaintTransparentPicture(dc, tab.TabIcon(), at(tabRect.left, 4), dy,
                                        RoundToInt32(picX), RoundToInt32(picY), 0, 0, m_maskColor,
                                        nullptr);
        const OleColor text = i == m_selectedTab ? m_foreColorActive
                              : i == m_hotTab    ? m_foreColorHot
                                                 : m_foreColor;
        mXPBrenn::SetTextColor(dc, resolved(text));
        mXPBrenn::WriteText(dc, tab.TabCaption, caption, CaptionFlags);
    }
}

void xpBrennTab::paintEvent(QPaintEvent* /*event*/)
{
    paintSurfaceIfStale();
    if (!m_surface.bitmap) {
        return;
    }
    // Moved to a screen of another device-pixel ratio: draw again at the new one first.
    if (m_surface.bitmap->scale != SaneScale(devicePixelRatioF())) {
        DrawTab();
    }
    // One surface pixel to one device pixel: the image spans the client's logical size.
    const QImage& image = m_surface.bitmap->pixels;
    const double scale = m_surface.bitmap->scale;
    QPainter painter(this);
    painter.drawImage(QRectF(0, 0, image.width() / scale, image.height() / scale), image);
}

} // namespace morvane
