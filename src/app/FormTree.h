// The control collection of a form: which widgets are containers whose children are controls
// of the form (frames, picture containers, pages), and which controls have no enabled state
// (lines, the tab strip). Qt's own helper widgets inside a control are never part of it.
#pragma once

#include <functional>

class QWidget;

namespace morvane {

void markContainer(QWidget* widget);
bool isContainer(const QWidget* widget);

void markWithoutEnabledState(QWidget* widget);
bool hasEnabledState(const QWidget* widget);

// Visits every control under `root` in creation order, a container before its contents.
void forEachControl(QWidget* root, const std::function<void(QWidget*)>& visit);

// A page of the window. Its enabled state is its own flag: switching it leaves the look and
// the enabled state of the controls on it alone, as a picture container does; the controls
// keep their own states.
class PageEnabledState
{
public:
    virtual ~PageEnabledState() = default;
    bool isPageEnabled() const { return m_enabled; }
    void setPageEnabled(bool enabled) { m_enabled = enabled; }

private:
    bool m_enabled = true;
};

} // namespace morvane
