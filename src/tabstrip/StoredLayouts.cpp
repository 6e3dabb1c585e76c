/*
 * Supplies the resource path of a stored layout, not its contents.
 */
#include "StoredLayouts.h"

namespace morvane::StoredLayouts {

QString frmMainTabs()
{
    return QStringLiteral(":/layouts/frmMain.xpTabs");
}

} // namespace morvane::StoredLayouts
