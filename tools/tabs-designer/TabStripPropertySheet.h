// The tab strip's property sheet: its pages Tabs, tab row, font and colour, in that order, with OK,
// Cancel and Apply. Apply writes every changed page into the strip; OK applies and closes;
// Cancel returns the strip to what the last apply (or the opening of the sheet) left, undoing
// what the pages did on their own since (adding, deleting, moving between tabs).
#pragma once

#include "DesignerQuestions.h"
#include "platform/PropertyStore.h"

#include <QDialog>
#include <vector>

class QPushButton;
class QTabWidget;

namespace morvane {

class PropertyPage;
class StandardColorPage;
class StandardFontPage;
class TabRowPage;
class Tabs;
class xpBrennTab;

class TabStripPropertySheet : public QDialog
{
    Q_OBJECT

public:
    // `strip` must outlive the sheet.
    TabStripPropertySheet(xpBrennTab& strip, AskUser& ask, QWidget* parent = nullptr);

    // Applies the changed pages; false, with nothing applied, when one of them refuses (that
    // page is brought to the front and has told the user why).
    bool apply();
    void accept() override; // OK: applies, and closes only when that worked
    void reject() override; // Cancel

    // Whether any page is marked changed, which is when Apply is offered.
    bool changed() const;

    Tabs& tabsPage() const { return *m_tabs; }
    TabRowPage& tabRowPage() const { return *m_tabRow; }
    StandardFontPage& fontPage() const { return *m_font; }
    StandardColorPage& colorPage() const { return *m_color; }
    QTabWidget& pages() const { return *m_pageTabs; }
    QPushButton& applyButton() const { return *m_apply; }

signals:
    void applied();

private:
    void updateApplyButton();

    xpBrennTab& m_strip;
    PropertyStore m_committed; // what Cancel returns the strip to
    QTabWidget* m_pageTabs = nullptr;
    Tabs* m_tabs = nullptr;
    TabRowPage* m_tabRow = nullptr;
    StandardFontPage* m_font = nullptr;
    StandardColorPage* m_color = nullptr;
    std::vector<PropertyPage*> m_order;
    QPushButton* m_apply = nullptr;
};

} // namespace morvane
