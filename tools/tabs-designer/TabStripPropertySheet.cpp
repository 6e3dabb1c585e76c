/*
 * Hosts the property pages and turns their separate edits into one apply or cancel. Each page's
 * changedMarkSet signal re-evaluates the Apply button. apply collects the marked pages, asks all
 * of them, lets them write and then records the strip's settings in m_committed. reject compares
 * the strip with that record and restores it on a difference.
 */
#include "TabStripPropertySheet.h"

#include "LayoutFile.h"
#include "StandardColorPage.h"
#include "StandardFontPage.h"
#include "TabRowPage.h"
#include "Tabs.h"
#include "tabstrip/xpBrennTab.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace morvane {

TabStripPropertySheet::TabStripPropertySheet(xpBrennTab& strip, AskUser& ask, QWidget* parent)
    : QDialog(parent), m_strip(strip), m_committed(LayoutFile::settingsOf(strip))
{
    setWindowTitle(QStringLiteral("Property Pages"));

    m_tabs = new Tabs(ask);
    m_tabRow = new TabRowPage(ask);
    m_font = new StandardFontPage;
    m_color = new StandardColorPage(ask);
    // The tab row page second, beside Tabs whose rows it continues.
    m_order = {m_tabs, m_tabRow, m_font, m_color};

    m_pageTabs = new QTabWidget(this);
    // The pages were created without a parent; addTab puts them under the tab widget, which then
    // owns them.
    for (PropertyPage* page : m_order) {
        m_pageTabs->addTab(page, page->windowTitle());
        connect(page, &PropertyPage::changedMarkSet, this, [this] { updateApplyButton(); });
    }

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    m_apply = buttons->button(QDialogButtonBox::Apply);
    connect(buttons, &QDialogButtonBox::accepted, this, &TabStripPropertySheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TabStripPropertySheet::reject);
    connect(m_apply, &QPushButton::clicked, this, [this] { apply(); });

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_pageTabs);
    column->addWidget(buttons);

    // Filled last, because pages may set their marks here and each mark runs updateApplyButton,
    // which needs m_apply to be set.
    for (PropertyPage* page : m_order) {
        page->SelectionChanged(strip);
    }
    updateApplyButton();
}

bool TabStripPropertySheet::changed() const
{
    for (const PropertyPage* page : m_order) {
        if (page->Changed()) {
            return true;
        }
    }
    return false;
}

bool TabStripPropertySheet::apply()
{
    std::vector<PropertyPage*> changedPages;
    for (PropertyPage* page : m_order) {
        if (page->Changed()) {
            changedPages.push_back(page);
        }
    }
    // Every page is asked before any writes, so that one refusal leaves the strip as it was.
    for (PropertyPage* page : changedPages) {
        if (!page->CanApply()) {
            m_pageTabs->setCurrentWidget(page);
            return false;
        }
    }
    for (PropertyPage* page : changedPages) {
        if (!page->ApplyChanges()) {
            m_pageTabs->setCurrentWidget(page);
            return false;
        }
        // Cleared after the write, since applying can raise the mark again: the Tabs page does so
        // when it fills an empty width box with 60.
        page->setChanged(false);
    }
    // Reached with no page marked too, so changes made directly in the strip are also recorded and
    // applied is still emitted.
    m_committed = LayoutFile::settingsOf(m_strip);
    emit applied();
    return true;
}

void TabStripPropertySheet::accept()
{
    // A refusal leaves the dialog open on the page concerned.
    if (apply()) {
        QDialog::accept();
    }
}

void TabStripPropertySheet::reject()
{
    // Compares settings instead of changed marks, as a cleared mark says nothing about what the
    // strip now holds. Escape arrives here as well.
    if (!(LayoutFile::settingsOf(m_strip) == m_committed)) {
        LayoutFile::restore(m_strip, m_committed);
    }
    QDialog::reject();
}

void TabStripPropertySheet::updateApplyButton()
{
    // Asks all pages, because one page clearing its mark must not disable Apply while another is
    // still marked.
    m_apply->setEnabled(changed());
}

} // namespace morvane
