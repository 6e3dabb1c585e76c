// The pages of a tab strip, in tab order. A page is made when it is first needed: when it is
// shown, or when its controls are first asked for through its handle. The window then starts
// with the work of the page it shows only. A page not made yet keeps the enabled flag it is
// given and takes it when it is made.
#pragma once

#include "FormTree.h"

#include <QWidget>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace morvane {

class TabPages;

// A page of TabPages, used as a pointer to it: every use makes the page if it is not made yet.
template <class P> class PageHandle
{
public:
    PageHandle() = default;
    PageHandle(TabPages* pages, std::size_t index) : m_pages(pages), m_index(index) {}

    P* get() const;
    P* operator->() const { return get(); }
    P& operator*() const { return *get(); }
    operator P*() const { return get(); }
    // Whether the page has been made; asking makes nothing.
    bool isMade() const;

private:
    TabPages* m_pages = nullptr;
    std::size_t m_index = 0;
};

class TabPages
{
public:
    // Told each page once it has been made, hidden and given its flag, before its own set-up
    // and before anything else uses it.
    using Made = std::function<void(QWidget& page)>;

    // The pages are children of `parent`.
    TabPages(QWidget* parent, Made made) : m_parent(parent), m_made(std::move(made)) {}

    // A page made as `new P(parent)` when first needed; `setUp` is told it then, once. The
    // first page is shown until another is, so it is made at once.
    template <class P> PageHandle<P> add(std::function<void(P&)> setUp = {})
    {
        Entry entry;
        entry.make = [this, setUp = std::move(setUp)](Entry& made) {
            auto* page = new P(m_parent);
            made.widget = page;
            made.state = page;
            prepare(made, &made == &m_entries.front());
            if (setUp)
                setUp(*page);
        };
        m_entries.push_back(std::move(entry));
        const PageHandle<P> handle(this, m_entries.size() - 1);
        if (m_entries.size() == 1)
            handle.get();
        return handle;
    }
    // A page made already by its owner; other than the first, it is hidden until shown.
    template <class P> P* addMade(P* page)
    {
        Entry entry;
        entry.widget = page;
        entry.state = page;
        m_entries.push_back(std::move(entry));
        prepare(m_entries.back(), m_entries.size() == 1);
        return page;
    }

    std::size_t count() const { return m_entries.size(); }
    // Page `index`, made now where it is not made yet.
    QWidget* page(std::size_t index);
    // Page `index` when it has been made, else nothing.
    QWidget* madePage(std::size_t index) const { return m_entries.at(index).widget; }

    // Shows page `index` and enables its flag; hides the others and disables theirs (the
    // pages going away first, so that two are never shown together). Only the shown page is
    // made. An index out of range does nothing.
    void show(std::size_t index);
    // Every page's flag, made or not.
    void setAllPagesEnabled(bool enabled);

private:
    struct Entry
    {
        std::function<void(Entry&)> make; // empty once made
        QWidget* widget = nullptr;
        PageEnabledState* state = nullptr;
        bool pageEnabled = true; // the flag while the page is not made
    };
    void prepare(Entry& entry, bool first);

    QWidget* m_parent;
    Made m_made;
    std::vector<Entry> m_entries;
};

template <class P> P* PageHandle<P>::get() const
{
    return m_pages ? static_cast<P*>(m_pages->page(m_index)) : nullptr;
}

template <class P> bool PageHandle<P>::isMade() const
{
    return m_pages && m_pages->madePage(m_index) != nullptr;
}

} // namespace morvane
