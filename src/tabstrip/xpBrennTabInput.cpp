// How the tab strip answers size, focus, keyboard, access-key and mouse notifications, and the
// Qt event handlers that deliver them.
#include "CaptureRelease.h"
#include "common/Rounding.h"
#include "mXPBrennMouse.h"
#include "platform/PointerService.h"
#include "xpBrennTab.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace morvane {

namespace {

// Virtual-key codes of the keys the strip acts on, and of the ones Qt users may expect it to.
constexpr std::int16_t VkLeft = 37;
constexpr std::int16_t VkUp = 38;
constexpr std::int16_t VkRight = 39;
constexpr std::int16_t VkDown = 40;

std::int16_t virtualKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left:
        return VkLeft;
    case Qt::Key_Up:
        return VkUp;
    case Qt::Key_Right:
        return VkRight;
    case Qt::Key_Down:
        return VkDown;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_End:
        return 35;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_Tab:
        return 9;
    default:
        return 0;
    }
}

// Button and shift states as the mouse events carry them: 1 left, 2 right, 4 middle;
// 1 Shift, 2 Ctrl, 4 Alt.
std::int16_t buttonState(Qt::MouseButtons buttons)
{
    std::int16_t state = 0;
    if (buttons & Qt::LeftButton) {
        state |= 1;
    }
    if (buttons & Qt::RightButton) {
        state |= 2;
    }
    if (buttons & Qt::MiddleButton) {
        state |= 4;
    }
    return state;
}

std::int16_t shiftState(Qt::KeyboardModifiers modifiers)
{
    std::int16_t state = 0;
    if (modifiers & Qt::ShiftModifier) {
        state |= 1;
    }
    if (modifiers & Qt::ControlModifier) {
        state |= 2;
    }
    if (modifiers & Qt::AltModifier) {
        state |= 4;
    }
    return state;
}

} // namespace

void xpBrennTab::Resize()
{
    DrawTab();
}

void xpBrennTab::GotFocus()
{
    m_hasFocus = true;
    DrawTab();
}

void xpBrennTab::LostFocus()
{
    m_hasFocus = false;
    DrawTab();
}

void xpBrennTab::KeyDown(std::int16_t keyCode, std::int16_t /*shift*/)
{
    switch (keyCode) {
    case VkLeft:
    case VkUp:
        setSelectedTab(m_selectedTab == 1 ? 1 : SaturatingAdd(m_selectedTab, -1));
        break;
    case VkRight:
    case VkDown:
        setSelectedTab(m_selectedTab == m_numberOfTabs ? m_numberOfTabs
                                                       : SaturatingAdd(m_selectedTab, 1));
        break;
    default:
        break;
    }
}

void xpBrennTab::AccessKeyPress(std::int16_t keyAscii)
{
    setSelectedTab(GetTabAccessKey(static_cast<char16_t>(keyAscii)));
}

void xpBrennTab::handleMouseDown(std::int16_t button, std::int16_t shift, float x, float y)
{
    const std::int32_t px = RoundToInt32(x);
    const std::int32_t py = RoundToInt32(y);
    for (std::int32_t i = 1; i <= m_numberOfTabs; ++i) {
        if (PtInRect(TabRect(i), px, py)) {
            setSelectedTab(i);
        }
    }
    emit MouseDown(button, shift, x, y);
}

void xpBrennTab::handleMouseUp(std::int16_t button, std::int16_t shift, float x, float y)
{
    emit MouseUp(button, shift, x, y);
}

void xpBrennTab::handleMouseMove(std::int16_t button, std::int16_t shift, float x, float y)
{
    const bool over = mXPBrenn::TrackMouseCapture(*m_pointer, this);
    m_captureRelease->watch(over);
    if (!over) {
        emit MouseOut(button, shift, x, y);
        m_hotTab = 0;
        DrawTab();
        return;
    }
    emit MouseIn(button, shift, x, y);
    const std::int32_t px = RoundToInt32(x);
    const std::int32_t py = RoundToInt32(y);
    if (PtInRect(m_pageRect, px, py)) {
        m_hotTab = 0;
        if (!m_inPageArea) {
            m_inPageArea = true;
            DrawTab();
            return;
        }
    }
    bool hotChanged = false;
    for (std::int32_t i = 1; i <= m_numberOfTabs; ++i) {
        if (PtInRect(TabRect(i), px, py) && i != m_hotTab) {
            m_hotTab = i;
            m_inPageArea = false;
            hotChanged = true;
        }
    }
    if (hotChanged) {
        DrawTab();
    }
}

void xpBrennTab::releaseCapture()
{
    if (m_pointer->GetCapture() == this) {
        m_pointer->ReleaseCapture();
    }
    // The strip hears of no move until the pointer is over it again, which starts over with
    // MouseIn and the capture; until then it shows no hot tab.
    const QPoint at = mapFromGlobal(m_pointer->GetCursorPos());
    emit MouseOut(0, 0, static_cast<float>(at.x()), static_cast<float>(at.y()));
    m_hotTab = 0;
    DrawTab();
}

void xpBrennTab::paintEvent(QPaintEvent* /*event*/)
{
    if (m_surface.bitmap) {
        QPainter painter(this);
        painter.drawImage(0, 0, m_surface.bitmap->pixels);
    }
}

void xpBrennTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Resize();
}

// A menu or other popup borrows the keyboard while it is open, but the focus stays with us
// (Qt's hasFocus() says so too): its opening and closing are no focus change for the strip.
void xpBrennTab::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (event->reason() == Qt::PopupFocusReason && m_hasFocus) {
        return;
    }
    GotFocus();
}

void xpBrennTab::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason && hasFocus()) {
        return; // still ours; when a popup passes the focus on, it is no longer
    }
    LostFocus();
}

void xpBrennTab::keyPressEvent(QKeyEvent* event)
{
    const std::int16_t vk = virtualKey(event->key());
    KeyDown(vk, shiftState(event->modifiers()));
    if (vk >= VkLeft && vk <= VkDown) {
        event->accept(); // ours: not for the parent to handle as well
    } else {
        QWidget::keyPressEvent(event);
    }
}

void xpBrennTab::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    handleMouseDown(buttonState(event->button()), shiftState(event->modifiers()),
                    static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void xpBrennTab::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    handleMouseMove(buttonState(event->buttons()), shiftState(event->modifiers()),
                    static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void xpBrennTab::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    handleMouseUp(buttonState(event->button()), shiftState(event->modifiers()),
                  static_cast<float>(p.x()), static_cast<float>(p.y()));
}

} // namespace morvane
