/*
 * Edits a working copy of the strip's font. SelectionChanged copies the font in and showFont sets
 * the controls from it; from then on each control's signal changes just its own attribute of
 * m_font and calls edited, which refreshes the sample and raises the changed mark. ApplyChanges
 * hands the whole working copy back to the strip.
 */
#include "StandardFontPage.h"

#include "tabstrip/xpBrennTab.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace morvane {

StandardFontPage::StandardFontPage(QWidget* parent) : PropertyPage(parent)
{
    setWindowTitle(QStringLiteral("Font"));
    setObjectName(QStringLiteral("StandardFont"));

    m_face = new QFontComboBox(this);
    m_size = new QDoubleSpinBox(this);
    m_size->setRange(1.0, 1638.0);
    m_size->setDecimals(2);
    m_size->setSingleStep(0.75); // a pixel at 96 dots per inch
    m_bold = new QCheckBox(QStringLiteral("&Bold"), this);
    m_italic = new QCheckBox(QStringLiteral("&Italic"), this);
    m_underline = new QCheckBox(QStringLiteral("&Underline"), this);
    m_strikeOut = new QCheckBox(QStringLiteral("S&trikeout"), this);
    m_sample = new QLabel(QStringLiteral("AaBbYyZz 123"), this);
    m_sample->setMinimumHeight(48);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Font:"), m_face);
    form->addRow(QStringLiteral("&Size:"), m_size);
    auto* effects = new QHBoxLayout;
    for (QCheckBox* box : {m_bold, m_italic, m_underline, m_strikeOut}) {
        effects->addWidget(box);
    }
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(effects);
    column->addWidget(m_sample);
    column->addStretch();

    connect(m_face, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        // Takes the family alone from the signal's font; assigning the whole font would overwrite
        // the size and style being edited.
        m_font.setFamily(f.family());
        edited();
    });
    connect(m_size, &QDoubleSpinBox::valueChanged, this, [this](double points) {
        m_font.setPointSizeF(points);
        edited();
    });
    connect(m_bold, &QCheckBox::toggled, this, [this](bool on) {
        // Toggling is what replaces the weight: a font of weight Black shows as ticked and stays
        // Black until the box is unticked (Normal) and ticked again (Bold).
        m_font.setWeight(on ? QFont::Bold : QFont::Normal);
        edited();
    });
    connect(m_italic, &QCheckBox::toggled, this, [this](bool on) {
        m_font.setItalic(on);
        edited();
    });
    connect(m_underline, &QCheckBox::toggled, this, [this](bool on) {
        m_font.setUnderline(on);
        edited();
    });
    connect(m_strikeOut, &QCheckBox::toggled, this, [this](bool on) {
        m_font.setStrikeOut(on);
        edited();
    });
}

void StandardFontPage::SelectionChanged(xpBrennTab& strip)
{
    m_strip = &strip;
    // The working copy is replaced whole, so edits not applied to the strip shown before are lost.
    m_font = strip.Font();
    showFont();
    setChanged(false);
}

bool StandardFontPage::ApplyChanges()
{
    if (m_strip != nullptr) {
        m_strip->setFont(m_font);
    }
    return true;
}

void StandardFontPage::showFont()
{
    // With signals live, each setter below would run its handler, writing the control's version
    // back into m_font (a size rounded to two decimals, for instance) and marking the page changed
    // merely for showing a font.
    const QSignalBlocker a(m_face), b(m_size), c(m_bold), d(m_italic), e(m_underline),
        f(m_strikeOut);
    // Goes before setEditText, because selecting a font sets the edit text as well.
    m_face->setCurrentFont(m_font);
    // A face this machine lacks still shows under its own name, and stays what is applied.
    m_face->setEditText(m_font.family());
    // A font sized in pixels reports -1 points, which the box shows as its minimum of 1; m_font
    // keeps the pixel size unless the user changes the box.
    m_size->setValue(m_font.pointSizeF());
    // Heavier weights than Bold count as bold; DemiBold shows unticked.
    m_bold->setChecked(m_font.weight() >= QFont::Bold);
    m_italic->setChecked(m_font.italic());
    m_underline->setChecked(m_font.underline());
    m_strikeOut->setChecked(m_font.strikeOut());
    m_sample->setFont(m_font);
}

void StandardFontPage::edited()
{
    m_sample->setFont(m_font);
    setChanged(true);
}

} // namespace morvane
