// The tab strip's stored settings: a new instance's defaults, loading and saving through a
// property store, and the window colours the colour properties keep in step.
#include "platform/PropertyStore.h"
#include "xpBrennTab.h"

#include <QApplication>
#include <QPalette>

namespace morvane {

namespace {

constexpr OleColor SystemButtonText = 0x80000012u;
constexpr OleColor DefaultForeColorActive = RGB(56, 80, 152);
constexpr OleColor DefaultForeColorHot = RGB(0, 0, 255);
constexpr OleColor DefaultFrameColor = RGB(152, 160, 160);
constexpr OleColor DefaultMaskColor = RGB(255, 0, 255);
constexpr OleColor LoadedBackColor = RGB(240, 240, 224); // when a store has none
constexpr std::int32_t LoadedTabHeight = 25;
// Tab numbers travel as 16-bit values (TabPressed): a stored count beyond that is no count.
constexpr std::int32_t MaxStoredTabs = 32767;

// Colours are stored as 32-bit integers; a system colour has the sign bit set.
std::int32_t stored(OleColor c)
{
    return static_cast<std::int32_t>(c);
}

OleColor colour(std::int32_t v)
{
    return static_cast<OleColor>(v);
}

ColorRef toColorRef(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

QString tabKey(const char* prefix, std::int32_t i)
{
    return QString::fromLatin1(prefix) + QString::number(i);
}

} // namespace

void xpBrennTab::InitProperties()
{
    AddTab(60, QString(), nullptr);
    m_tabHeight = 22;

    // A new instance takes on the colour and font of the window it is placed on.
    const QWidget* container = parentWidget();
    const QColor containerBack = container != nullptr
                                     ? container->palette().color(QPalette::Window)
                                     : QApplication::palette().color(QPalette::Window);
    m_backColor = toColorRef(containerBack);
    m_windowBackColor = m_backColor;
    m_foreColor = SystemButtonText;
    m_windowForeColor = m_foreColor;
    m_foreColorActive = DefaultForeColorActive;
    m_foreColorHot = DefaultForeColorHot;
    m_frameColor = DefaultFrameColor;
    m_maskColor = DefaultMaskColor;
    m_font = container != nullptr ? container->font() : QApplication::font();
}

void xpBrennTab::ReadProperties(const PropertyStore& store)
{
    // Every item stands alone: one that is missing or unreadable keeps its value.
    if (const auto v = store.ReadInteger(QStringLiteral("Alignment"), m_alignment)) {
        setAlignment(*v);
    }
    if (const auto v = store.ReadInteger(QStringLiteral("TabHeight"), LoadedTabHeight)) {
        setTabHeight(*v);
    }
    if (const auto v = store.ReadInteger(QStringLiteral("BackColor"), stored(LoadedBackColor))) {
        setBackColor(colour(*v));
    }
    if (const auto v = store.ReadInteger(QStringLiteral("ForeColor"), stored(SystemButtonText))) {
        setForeColor(colour(*v));
    }
    if (const auto v =
            store.ReadInteger(QStringLiteral("ForeColorActive"), stored(DefaultForeColorActive))) {
        setForeColorActive(colour(*v));
    }
    if (const auto v =
            store.ReadInteger(QStringLiteral("ForeColorHot"), stored(DefaultForeColorHot))) {
        setForeColorHot(colour(*v));
    }
    if (const auto v = store.ReadInteger(QStringLiteral("FrameColor"), stored(DefaultFrameColor))) {
        setFrameColor(colour(*v));
    }
    if (const auto v = store.ReadInteger(QStringLiteral("MaskColor"), stored(DefaultMaskColor))) {
        setMaskColor(colour(*v));
    }
    if (const auto v = store.ReadInteger(QStringLiteral("SelectedTab"), 1)) {
        setSelectedTab(*v);
    }
    if (const auto v = store.ReadFont(QStringLiteral("Font"), m_font)) {
        m_font = *v;
    }
    if (const auto v = store.ReadInteger(QStringLiteral("NumberOfTabs"), 0);
        v && *v >= 0 && *v <= MaxStoredTabs) {
        m_numberOfTabs = *v;
    }

    m_tabItems.assign(static_cast<std::size_t>(m_numberOfTabs) + 1, cTabs{});
    for (std::int32_t i = 1; i <= m_numberOfTabs; ++i) {
        cTabs& tab = m_tabItems[static_cast<std::size_t>(i)];
        if (const auto v = store.ReadInteger(tabKey("TabWidth", i))) {
            tab.TabWidth = *v;
        }
        if (const auto v = store.ReadText(tabKey("TabText", i))) {
            tab.TabCaption = *v;
        }
        if (const auto v = store.ReadPicture(tabKey("TabPicture", i))) {
            tab.setTabIcon(*v);
        }
    }
    SetTabAccessKeys();
}

void xpBrennTab::WriteProperties(PropertyStore& store) const
{
    store.WriteProperty(QStringLiteral("Alignment"), m_alignment);
    store.WriteProperty(QStringLiteral("TabHeight"), m_tabHeight);
    store.WriteProperty(QStringLiteral("BackColor"), stored(m_backColor));
    store.WriteProperty(QStringLiteral("ForeColor"), stored(m_foreColor));
    store.WriteProperty(QStringLiteral("ForeColorActive"), stored(m_foreColorActive));
    store.WriteProperty(QStringLiteral("ForeColorHot"), stored(m_foreColorHot));
    store.WriteProperty(QStringLiteral("FrameColor"), stored(m_frameColor));
    store.WriteProperty(QStringLiteral("MaskColor"), stored(m_maskColor));
    store.WriteProperty(QStringLiteral("SelectedTab"), m_selectedTab);
    store.WriteProperty(QStringLiteral("Font"), m_font);
    store.WriteProperty(QStringLiteral("NumberOfTabs"), m_numberOfTabs);
    for (std::int32_t i = 1; i <= m_numberOfTabs; ++i) {
        const cTabs& tab = m_tabItems[static_cast<std::size_t>(i)];
        store.WriteProperty(tabKey("TabWidth", i), tab.TabWidth);
        store.WriteProperty(tabKey("TabText", i), tab.TabCaption);
        if (tab.TabIcon()) {
            store.WriteProperty(tabKey("TabPicture", i), tab.TabIcon());
        }
    }
}

} // namespace morvane
