// The Tabs page's handlers: showing a tab, applying the boxes, adding and deleting tabs, and
// loading or clearing the picture.
#include "Tabs.h"

#include "TabWidthText.h"
#include "tabstrip/xpBrennTab.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace morvane {

namespace {

// The width an empty width box stands for.
const QString kDefaultWidthText = QStringLiteral("60");
constexpr QSize kPictureBoxSize(62, 58);

} // namespace

Tabs::Tabs(AskUser& ask, QWidget* parent) : PropertyPage(parent), m_ask(ask)
{
    buildControls();
}

void Tabs::SelectionChanged(xpBrennTab& strip)
{
    m_editedStrip = &strip;
    if (strip.NumberOfTabs() == 0) {
        return; // nothing to show: the page keeps its content
    }
    {
        // Whatever the boxes hold belongs to the strip shown before, if any: a new selection
        // starts at tab 1 without applying them anywhere.
        const QSignalBlocker quiet(m_hsb);
        m_hsb->setMaximum(strip.NumberOfTabs());
        m_hsb->setValue(1);
    }
    m_currentTab = 1; // so that the change below applies nothing
    hsb_Change();
}

void Tabs::hsb_Change()
{
    const int v = m_hsb->value();
    m_txtIndex->setText(QString::number(v));
    if (m_editedStrip == nullptr) {
        return;
    }
    // The edits of a tab that Delete has just removed have nowhere to go: they are dropped,
    // rather than written into the record the strip keeps behind its last tab.
    const bool leftTabExists = m_currentTab >= 1 && m_currentTab <= m_editedStrip->NumberOfTabs();
    if (v != m_currentTab && Changed() && leftTabExists && !ApplyChanges()) {
        // They could not be applied: stay on that tab with them, so the user can correct them.
        const QSignalBlocker quiet(m_hsb);
        m_hsb->setValue(m_currentTab);
        m_txtIndex->setText(QString::number(m_currentTab));
        return;
    }
    m_currentTab = v;
    setBoxText(0, m_editedStrip->TabCaption(v));
    setBoxText(1, QString::number(m_editedStrip->TabWidth(v)));
    setPicture(m_editedStrip->TabPicture(v));
    m_cmdDelete->setEnabled(v != 0);
}

void Tabs::txt_Change(int /*Index*/)
{
    setChanged(true);
}

std::optional<std::int32_t> Tabs::widthToApply()
{
    const QString text = m_txt[1]->text().isEmpty() ? kDefaultWidthText : m_txt[1]->text();
    const auto width = ReadTabWidthText(text);
    if (!width) {
        designer::tell(
            m_ask, this,
            QStringLiteral("The tab width \"%1\" is not a number of pixels.\n"
                           "Tab %2 was left unchanged; correct the width and apply again.")
                .arg(text)
                .arg(m_currentTab));
    }
    return width;
}

bool Tabs::CanApply()
{
    return m_editedStrip == nullptr || widthToApply().has_value();
}

bool Tabs::ApplyChanges()
{
    if (m_editedStrip == nullptr) {
        return true;
    }
    // Checked before anything is written: a tab must not end up with the new caption and the
    // old width.
    const auto width = widthToApply();
    if (!width) {
        return false;
    }
    if (m_txt[1]->text().isEmpty()) {
        setBoxText(1, kDefaultWidthText);
    }
    m_editedStrip->setTabCaption(m_currentTab, m_txt[0]->text());
    m_editedStrip->setTabWidth(m_currentTab, *width);
    m_editedStrip->setTabPicture(m_currentTab, m_picture);
    return true;
}

void Tabs::cmdAddTab_Click()
{
    if (m_editedStrip == nullptr) {
        return;
    }
    if (Changed() && !ApplyChanges()) {
        return; // the shown tab keeps its edits; no tab is added behind the user's back
    }
    const std::int32_t n = m_editedStrip->AddTab(60, QString(), nullptr);
    m_hsb->setMaximum(n);
    setChanged(true);
    // The index, the scroll bar and both boxes stay as they are: the next apply writes what
    // they show into the new tab.
    m_currentTab = n;
    setPicture(nullptr);
}

void Tabs::cmdDelete_Click()
{
    if (m_editedStrip == nullptr) {
        return;
    }
    m_editedStrip->DeleteTab();
    // A scroll bar beyond the new end moves to it, and that is handled as a change of it.
    m_hsb->setMaximum(m_editedStrip->NumberOfTabs());
    setChanged(true);
}

void Tabs::cmdOpenDlg_Click()
{
    const QString path = designer::choosePicture(m_ask, this);
    if (path.isEmpty()) {
        return;
    }
    auto picture = Picture::fromFile(path);
    if (!picture) {
        designer::tell(m_ask, this,
                       QStringLiteral("\"%1\" cannot be loaded as a picture.").arg(path));
        return;
    }
    setPicture(std::move(picture));
}

void Tabs::cmdDel_Click()
{
    setPicture(nullptr);
}

void Tabs::setBoxText(int index, const QString& text)
{
    {
        const QSignalBlocker quiet(m_txt[static_cast<std::size_t>(index)]);
        m_txt[static_cast<std::size_t>(index)]->setText(text);
    }
    txt_Change(index);
}

void Tabs::setPicture(TabPictureRef picture)
{
    m_picture = std::move(picture);
    if (m_picture && m_picture->handle()) {
        const QPixmap pixmap = QPixmap::fromImage(m_picture->handle()->pixels);
        m_picTab->setPixmap(pixmap);
        m_picTab->resize(pixmap.size()); // the box takes the picture's size
    } else {
        m_picTab->clear();
        m_picTab->resize(kPictureBoxSize);
    }
    setChanged(true);
}

} // namespace morvane
