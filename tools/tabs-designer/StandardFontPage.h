// The font page of the tab strip's property sheet: face, size and style of the strip's Font.
#pragma once

#include "PropertyPage.h"

#include <QFont>

class QCheckBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;

namespace morvane {

class StandardFontPage : public PropertyPage
{
    Q_OBJECT

public:
    explicit StandardFontPage(QWidget* parent = nullptr);

    void SelectionChanged(xpBrennTab& strip) override;
    bool ApplyChanges() override; // sets the strip's Font

    // The font the page would apply.
    const QFont& editedFont() const { return m_font; }

    QFontComboBox& face() const { return *m_face; }
    QDoubleSpinBox& size() const { return *m_size; }
    QCheckBox& bold() const { return *m_bold; }
    QCheckBox& italic() const { return *m_italic; }
    QCheckBox& underline() const { return *m_underline; }
    QCheckBox& strikeOut() const { return *m_strikeOut; }

private:
    void showFont();
    void edited();

    xpBrennTab* m_strip = nullptr;
    // Edited in place, so that what the page has no control for (an unusual weight, say)
    // reaches the strip unchanged.
    QFont m_font;

    QFontComboBox* m_face = nullptr;
    QDoubleSpinBox* m_size = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QCheckBox* m_underline = nullptr;
    QCheckBox* m_strikeOut = nullptr;
    QLabel* m_sample = nullptr;
};

} // namespace morvane
