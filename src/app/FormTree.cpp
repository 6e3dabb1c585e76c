/*
 * Keeps its marks as dynamic properties on the widgets themselves and walks the widget tree by
 * them. An unmarked widget counts as having an enabled state, and is visited but not entered.
 */
#include "FormTree.h"

#include <QVariant>
#include <QWidget>

namespace morvane {

namespace {
constexpr const char* kContainer = "morvaneContainer";
constexpr const char* kNoEnabledState = "morvaneNoEnabledState";
} // namespace

void markContainer(QWidget* widget)
{
    widget->setProperty(kContainer, true);
}

bool isContainer(const QWidget* widget)
{
    return widget->property(kContainer).toBool();
}

void markWithoutEnabledState(QWidget* widget)
{
    widget->setProperty(kNoEnabledState, true);
}

bool hasEnabledState(const QWidget* widget)
{
    return !widget->property(kNoEnabledState).toBool();
}

void forEachControl(QWidget* root, const std::function<void(QWidget*)>& visit)
{
    // This runs over Qt's live child list: visit must not add, delete or reparent children of
    // root.
    for (QObject* child : root->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        visit(widget);
        if (isContainer(widget))
            forEachControl(widget, visit);
    }
}

} // namespace morvane
