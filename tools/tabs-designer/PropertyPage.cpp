/*
 * Keeps a page's changed mark and signals every set, even one that repeats the value.
 */
#include "PropertyPage.h"

namespace morvane {

void PropertyPage::setChanged(bool changed)
{
    m_changed = changed;
    emit changedMarkSet(changed);
}

} // namespace morvane
