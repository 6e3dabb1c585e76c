// The tab strip's properties, its tab list and its selection.
#include "xpBrennTab.h"

#include "CaptureRelease.h"
#include "mXPBrennAccessKeys.h"
#include "platform/PointerService.h"

namespace morvane {

xpBrennTab::xpBrennTab(QWidget* parent, PointerService* pointer)
    : QWidget(parent),
      m_accessKeys(this, [this](char16_t key) { AccessKeyPress(static_cast<std::int16_t>(key)); })
{
    // Without a given service the control owns one; m_pointer itself never owns, so a service
    // passed in is not deleted here.
    if (pointer == nullptr) {
        m_ownPointer = std::make_unique<QtPointerService>();
        pointer = m_ownPointer.get();
    }
    m_pointer = pointer;
    m_captureRelease = new CaptureRelease(this, [this] { releaseCapture(); });
    m_font = QWidget::font();
    setFocusPolicy(Qt::StrongFocus);
    // Moves must arrive with no button held, or hovering could not set the hot tab.
    setMouseTracking(true);
    // The whole client area comes from the retained image: nothing for Qt to fill first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

xpBrennTab::~xpBrennTab()
{
    // Hiding the widget on its way out is no moment to end the capture through us any more.
    m_captureRelease->watch(false);
}

void xpBrennTab::notify(const char* name)
{
    emit PropertyChanged(QString::fromLatin1(name));
}

void xpBrennTab::setAlignment(std::int32_t value)
{
    storeNotifyRedraw(m_alignment, value, "Alignment");
}

void xpBrennTab::setTabHeight(std::int32_t value)
{
    storeNotifyRedraw(m_tabHeight, value, "TabHeight");
}

void xpBrennTab::setBackColor(OleColor value)
{
    // Stored first because the next call may draw at once and clear the surface with it. It keeps
    // the value as assigned, while drawing may replace m_backColor with its resolved RGB.
    m_windowBackColor = value;
    storeNotifyRedraw(m_backColor, value, "BackColor");
}

void xpBrennTab::setForeColor(OleColor value)
{
    m_windowForeColor = value;
    storeNotifyRedraw(m_foreColor, value, "ForeColor");
}

void xpBrennTab::setForeColorActive(OleColor value)
{
    storeNotifyRedraw(m_foreColorActive, value, "ForeColorActive");
}

void xpBrennTab::setForeColorHot(OleColor value)
{
    // Shown with the next draw: hot tracking redraws soon enough.
    m_foreColorHot = value;
    notify("ForeColorHot");
}

void xpBrennTab::setFrameColor(OleColor value)
{
    storeNotifyRedraw(m_frameColor, value, "FrameColor");
}

void xpBrennTab::setMaskColor(OleColor value)
{
    storeNotifyRedraw(m_maskColor, value, "MaskColor");
}

void xpBrennTab::setFont(const QFont& value)
{
    storeNotifyRedraw(m_font, value, "Font");
}

void xpBrennTab::setSelectedTab(std::int32_t value)
{
    // There is no range check: a number outside the tabs leaves none drawn as selected, except
    // that layOutTabs() turns 0 into 1 once tabs exist. A TabPressed handler already reads the new
    // selection; assigning 2 and then 3 to a fresh strip raises TabPressed(0) and then
    // TabPressed(2).
    m_selectedTab = value;
    emit TabPressed(m_previousTab);
    // Kept 16 bits wide on purpose: it is the event's argument type.
    m_previousTab = static_cast<std::int16_t>(m_selectedTab);
    notify("SelectedTab");
    DrawTab();
}

cTabs* xpBrennTab::record(std::int32_t index)
{
    // Index 0 passes and yields the placeholder element, and numbers past the count still find the
    // records DeleteTab() kept. The pointer is good only until AddTab() next grows the list.
    if (index < 0 || static_cast<std::size_t>(index) >= m_tabItems.size()) {
        return nullptr;
    }
    return &m_tabItems[static_cast<std::size_t>(index)];
}

const cTabs* xpBrennTab::tabItem(std::int32_t index) const
{
    return const_cast<xpBrennTab*>(this)->record(index);
}

std::int32_t xpBrennTab::TabWidth(std::int32_t index) const
{
    const cTabs* tab = tabItem(index);
    return tab != nullptr ? tab->TabWidth : 0;
}

void xpBrennTab::setTabWidth(std::int32_t index, std::int32_t value)
{
    if (cTabs* tab = record(index)) {
        tab->TabWidth = value;
    }
    DrawTab();
    notify("TabWidth");
}

QString xpBrennTab::TabCaption(std::int32_t index) const
{
    const cTabs* tab = tabItem(index);
    return tab != nullptr ? tab->TabCaption : QString();
}

void xpBrennTab::setTabCaption(std::int32_t index, const QString& value)
{
    if (cTabs* tab = record(index)) {
        tab->TabCaption = value;
    }
    // The marker may have changed or gone, so the key list is rebuilt from all captions before the
    // notification goes out.
    SetTabAccessKeys();
    DrawTab();
    notify("TabCaption");
}

TabPictureRef xpBrennTab::TabPicture(std::int32_t index) const
{
    const cTabs* tab = tabItem(index);
    return tab != nullptr ? tab->TabIcon() : TabPictureRef();
}

void xpBrennTab::setTabPicture(std::int32_t index, TabPictureRef value)
{
    if (cTabs* tab = record(index)) {
        tab->setTabIcon(std::move(value));
    }
    DrawTab();
    notify("TabPicture");
}

std::int32_t xpBrennTab::AddTab(std::int32_t iTabWidth, const QString& sTabText,
                                TabPictureRef pTabPicture)
{
    const std::int32_t n = ++m_numberOfTabs;
    // Grows the list, or reuses the record DeleteTab left behind.
    if (m_tabItems.size() < static_cast<std::size_t>(n) + 1) {
        // One more than the count, as element 0 is no tab: the first tab grows the list from 1 to
        // 2. Growing may move the records, so the reference below is taken afterwards.
        m_tabItems.resize(static_cast<std::size_t>(n) + 1);
    }
    cTabs& tab = m_tabItems[static_cast<std::size_t>(n)];
    tab.TabWidth = iTabWidth;
    if (!sTabText.isEmpty()) {
        tab.TabCaption = sTabText;
        SetTabAccessKeys();
    } else {
        tab.TabCaption = QStringLiteral("Tab") + QString::number(n);
    }
    tab.setTabIcon(std::move(pTabPicture));
    notify("NumberOfTabs");
    DrawTab();
    return n;
}

void xpBrennTab::DeleteTab()
{
    // The record stays in m_tabItems for AddTab() to overwrite. m_selectedTab is left alone, so
    // deleting tab 3 while it is selected leaves no tab drawn as selected.
    if (m_numberOfTabs > 1) {
        --m_numberOfTabs;
    }
    notify("NumberOfTabs");
    DrawTab();
}

void xpBrennTab::SetTabAccessKeys()
{
    QString keys;
    // Keys are gathered in tab order, duplicates included: "&File", "Plain" and "E&xit" give "fx".
    for (std::int32_t i = 1; i <= m_numberOfTabs; ++i) {
        if (const auto key = mXPBrenn::ExtractAccessKey(TabCaption(i))) {
            keys.append(QChar(*key));
        }
    }
    m_accessKeyList = keys;
    m_accessKeys.setKeys(m_accessKeyList);
}

std::int32_t xpBrennTab::GetTabAccessKey(char16_t iKey) const
{
    for (std::int32_t i = 1; i <= m_numberOfTabs; ++i) {
        const auto key = mXPBrenn::ExtractAccessKey(TabCaption(i));
        // Captions yield lower-cased keys, so 'X' does not find "E&xit"; of two tabs sharing a
        // key, the lower number wins.
        if (key && *key == iKey) {
            return i;
        }
    }
    return 0;
}

Rect xpBrennTab::TabRect(std::int32_t index) const
{
    // Unlike record(), this refuses index 0, whose element belongs to no tab.
    if (index < 1 || static_cast<std::size_t>(index) >= m_tabRects.size()) {
        return Rect{};
    }
    return m_tabRects[static_cast<std::size_t>(index)];
}

} // namespace morvane
