// The layout check of a window page: every control shown on it lies inside the page, clear of
// the others, and shows its text whole.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace morvane::test {

// The page's shown controls (its own children), each checked; the test then checks their count
// and what else the page needs.
inline std::vector<QWidget*> expectControlsFitThePage(const QWidget& page)
{
    const QRect area = page.rect();
    std::vector<QWidget*> controls;
    for (QObject* child : page.children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w != nullptr && !w->isWindow() && w->isVisible())
            controls.push_back(w);
    }
    const auto label = [](const QWidget* w) {
        return w->metaObject()->className() + std::string(" ") + w->accessibleName().toStdString() +
               " at " + std::to_string(w->x()) + "," + std::to_string(w->y());
    };
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QRect r = controls[i]->geometry();
        EXPECT_TRUE(area.contains(r)) << label(controls[i]);
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            EXPECT_FALSE(r.intersects(controls[j]->geometry()))
                << label(controls[i]) << " and " << label(controls[j]);
        }
        if (const auto* text = qobject_cast<const QLabel*>(controls[i])) {
            if (text->wordWrap()) {
                EXPECT_LE(text->heightForWidth(text->width()), text->height()) << label(text);
            } else {
                EXPECT_LE(text->fontMetrics().horizontalAdvance(text->text()), text->width())
                    << label(text) << " " << text->text().toStdString();
            }
        }
        if (const auto* button = qobject_cast<const QPushButton*>(controls[i])) {
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width())
                << label(button);
        }
    }
    return controls;
}

} // namespace morvane::test
