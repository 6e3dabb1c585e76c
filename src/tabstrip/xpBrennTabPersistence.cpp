// The tab strip's stored settings: a new instance's defaults, loading and saving through a
// property store, and the window colours the colour properties keep in step.
#include "platform/PropertyStore.h"
#include "platform/QtColor.h"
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

// The colour properties in the order they are stored, each with the value a store without it
// gives.
struct ColourProperty
{
    const char* name;
    OleColor whenMissing;
    OleColor (xpBrennTab::*get)() const;
    void (xpBrennTab::*set)(OleColor);
};
constexpr ColourProperty ColourProperties[] = {
    {"BackColor", LoadedBackColor, &xpBrennTab::BackColor, &xpBrennTab::setBackColor},
    {"ForeColor", SystemButtonText, &xpBrennTab::ForeColor, &xpBrennTab::setForeColor},
    {"ForeColorActive", DefaultForeColorActive, &xpBrennTab::ForeColorActive,
     &xpBrennTab::setForeColorActive},
    {"ForeColorHot", DefaultForeColorHot, &xpBrennTab::ForeColorHot, &xpBrennTab::setForeColorHot},
    {"FrameColor", DefaultFrameColor, &xpBrennTab::FrameColor, &xpBrennTab::setFrameColor},
    {"MaskColor", DefaultMaskColor, &xpBrennTab::MaskColor, &xpBrennTab::setMaskColor},
};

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
    for (const ColourProperty& p : ColourProperties) {
        if (const auto v = store.ReadInteger(QString::fromLatin1(p.name), stored(p.whenMissing))) {
            (this->*p.set)(colour(*v));
        }
    }
    if (const auto v = store.ReadInteger(QStringLiteral("SelectedTab"), 1)) {
        setSelectedTab(*v);
    }
    if (const auto v = store.ReadFont(QStringLiteral("Font"), m_font)) {
        // The store names the family, size, weight and style; what it does not name (the style
        // hint, the smoothing) stays the container's, so that a strip stored with its form's
        // font draws with that very font.
        m_font = v->resolve(m_font);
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
    for (const ColourProperty& p : ColourProperties) {
        store.WriteProperty(QString::fromLatin1(p.name), stored((this->*p.get)()));
    }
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
