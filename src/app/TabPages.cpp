/*
 * Makes tab pages on first use and switches between them. page() runs an entry's stored maker,
 * which fills in the widget and state and calls prepare() to set visibility and flag and tell the
 * owner. show() and setAllPagesEnabled() also keep the flag in the entry, so that a page made
 * later takes it.
 */
#include "TabPages.h"

namespace morvane {

QWidget* TabPages::page(std::size_t index)
{
    Entry& entry = m_entries.at(index);
    if (entry.make) {
        // Taken out first: whatever the set-up asks of the page finds it made.
        const auto make = std::move(entry.make);
        entry.make = nullptr;
        make(entry);
    }
    return entry.widget;
}

void TabPages::prepare(Entry& entry, bool first)
{
    if (!first)
        entry.widget->hide();
    entry.state->setPageEnabled(entry.pageEnabled);
    if (m_made)
        m_made(*entry.widget);
}

void TabPages::show(std::size_t index)
{
    if (index >= m_entries.size())
        return;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (i == index)
            continue;
        Entry& entry = m_entries[i];
        entry.pageEnabled = false;
        if (entry.widget != nullptr) {
            entry.widget->setVisible(false);
            entry.state->setPageEnabled(false);
        }
    }
    Entry& shown = m_entries[index];
    // Set before page(), so that a page made by that call is enabled already when prepare() tells
    // m_made.
    shown.pageEnabled = true;
    page(index)->setVisible(true);
    shown.state->setPageEnabled(true);
}

void TabPages::setAllPagesEnabled(bool enabled)
{
    for (Entry& entry : m_entries) {
        entry.pageEnabled = enabled;
        if (entry.state != nullptr)
            entry.state->setPageEnabled(enabled);
    }
}

} // namespace morvane
