/*
 * Lays out the species fields at fixed pixel positions and records which editor control a box or
 * list shows. The constructor runs the four build functions and then nameControls(), which uses
 * the controls they made. Number boxes and lists are made through addNumberBox() and addList(),
 * which also enter them in textBoxes and lists with their ids, so other code can walk those
 * vectors instead of naming members. The gender ratio bar is in neither vector and has to be
 * handled by name. Lists of one kind share a model that listModel() makes on first use and
 * setListTexts() refills.
 */
#include "MainStatsPage.h"

#include "FormControls.h"
#include "FormStyle.h"
#include "HScrollBar.h"
#include "LineShape.h"
#include "editor/SpeciesEditor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringListModel>
#include <tuple>

namespace morvane {

namespace {

constexpr Qt::Alignment kCentred = Qt::AlignCenter;

} // namespace

// The control pointers have no value until the build functions assign them, so nameControls() must
// stay last. The order of the build calls matters too: Qt chains keyboard focus in the order
// widgets are created, so Tab goes down the left, middle and right columns and then along the
// bottom row.
MainStatsPage::MainStatsPage(QWidget* parent) : QWidget(parent)
{
    markContainer(this);
    // An opaque picture container in the form's colour, as the frames' containers are.
    setAutoFillBackground(true);
    // The positions of the frames, lines and information label are relative to this rectangle. The
    // effort value frame reaches furthest right, to 232 + 220 = 452 of 456 pixels, and the lower
    // line furthest down, to 404 of 409.
    setGeometry(5, 32, 456, 409);
    buildLeftColumn();
    buildMiddleColumn();
    buildRightColumn();
    buildBottomRow();
    nameControls();
}

void MainStatsPage::nameControls()
{
    // What a screen reader says for each control: its label, written out.
    const QString stats[6] = {QStringLiteral("HP"),
                              QStringLiteral("Attack"),
                              QStringLiteral("Defense"),
                              QStringLiteral("Speed"),
                              QStringLiteral("Special Attack"),
                              QStringLiteral("Special Defense")};
    // The names stand in stored order, the index order of both arrays. Index 3 is therefore Speed,
    // although its base stat box sits in the last row on screen.
    for (std::size_t i = 0; i < 6; ++i) {
        txtBASE[i]->setAccessibleName(stats[i]);
        txtEVs[i]->setAccessibleName(QStringLiteral("Effort value ") + stats[i]);
    }
    txtBaseExp->setAccessibleName(QStringLiteral("Base experience"));
    txtHatch->setAccessibleName(QStringLiteral("Steps to hatch"));
    txtHappy->setAccessibleName(QStringLiteral("Happiness"));
    txtCR->setAccessibleName(QStringLiteral("Catch rate"));
    txtSGRC->setAccessibleName(QStringLiteral("Safari Game run chance"));
    cboExpMax->setAccessibleName(QStringLiteral("Growth rate"));
    cboColor->setAccessibleName(QStringLiteral("Color"));
    // Growth rate and Color were named above, and the test for an empty name keeps their tooltips
    // from replacing those names. The remaining lists have tooltips short enough to serve as
    // names, so a new list needs either a fitting tooltip or a name set before this loop.
    for (const ListBinding& list : lists) {
        if (list.widget->accessibleName().isEmpty())
            list.widget->setAccessibleName(list.widget->toolTip()); // "Type 1", "Ability 2" …
    }
    hsGenRat->setAccessibleName(QStringLiteral("Gender ratio"));
}

QLineEdit* MainStatsPage::addNumberBox(QWidget* container, QRect rect, TextBoxId id,
                                       const QString& toolTip)
{
    QLineEdit* box = makeNumberBox(container, rect, SpeciesEditor::maxLength(id), toolTip);
    // A box made directly with makeNumberBox() would be missing from textBoxes, and code that
    // walks the vector would pass it over.
    textBoxes.push_back({box, id});
    return box;
}

QStringListModel* MainStatsPage::listModel(ListKind kind)
{
    // The reference points at the map's own entry, which operator[] creates as null for a kind not
    // asked for yet. Assigning to it below therefore stores the new model in the map.
    QStringListModel*& model = m_listModels[kind];
    if (model == nullptr) {
        // The first game's (Diamond's) lists until a file of a game with others is opened.
        QStringList texts;
        for (const std::string_view text : SpeciesEditor::listTexts(kind, defaultGame()))
            texts.push_back(fromUtf8(text));
        // The page is the model's parent and deletes it, so the map holds plain pointers that own
        // nothing.
        model = new QStringListModel(std::move(texts), this);
    }
    return model;
}

void MainStatsPage::setListTexts(ListKind kind, std::span<const std::string_view> texts)
{
    QStringList shown;
    shown.reserve(qsizetype(texts.size()));
    for (const std::string_view text : texts)
        shown.push_back(fromUtf8(text));
    // Replacing the strings resets the shared model, which changes all lists of this kind at once.
    // Do not count on a list keeping its selected entry across this call; select it again
    // afterwards.
    listModel(kind)->setStringList(shown);
}

QComboBox* MainStatsPage::addList(QWidget* container, QRect rect, ListBoxId id,
                                  const QString& toolTip)
{
    QComboBox* list = makeList(container, rect, listModel(id.kind), toolTip);
    lists.push_back({list, id});
    return list;
}

void MainStatsPage::buildLeftColumn()
{
    std::tie(frBaseStats, picBaseStats) =
        makeFrame(this, QStringLiteral("BASE STATS"), {8, 0, 121, 177});
    // On screen speed comes last, while the boxes keep the record's order as their index.
    const char* captions[6] = {"HP", "ATK", "DEF", "SPD", "SP. ATK", "SP. DEF"};
    // Made top to bottom, so that Tab follows the screen.
    constexpr int kIndexOfRow[6] = {0, 1, 2, 4, 5, 3};
    // The row sets the position and the index sets the caption, array slot and editor id. Row 3
    // gives i = 4, so SP. ATK stands at y = 4 + 24 * 3 = 76; row 5 gives i = 3, so SPD stands at y
    // = 124.
    for (int row = 0; row < 6; ++row) {
        const int i = kIndexOfRow[row];
        const int y = 4 + 24 * row;
        lblBASE[i] = makeLabel(picBaseStats, QString::fromLatin1(captions[i]), {4, y, 58, 20},
                               kSmallFontSize);
        txtBASE[i] = addNumberBox(picBaseStats, {64, y, 45, 20}, {TextKind::txtBASE, i});
    }

    std::tie(frTypes, picTypes) = makeFrame(this, QStringLiteral("TYPES"), {8, 184, 121, 81});
    cboTYPE[0] =
        addList(picTypes, {4, 4, 105, 22}, {ListKind::cboTYPE, 0}, QStringLiteral("Type 1"));
    cboTYPE[1] =
        addList(picTypes, {4, 32, 105, 22}, {ListKind::cboTYPE, 1}, QStringLiteral("Type 2"));
}

void MainStatsPage::buildMiddleColumn()
{
    // Frames in a column are 7 pixels apart: this one ends at 85, the next starts at 92 and the
    // third at 92 + 85 + 7 = 184. All three columns end at 265, which puts the bottom row at 272.
    std::tie(frAB, picAB) = makeFrame(this, QStringLiteral("ABILITIES"), {144, 0, 145, 85});
    cboAB[0] = addList(picAB, {4, 6, 129, 22}, {ListKind::cboAB, 0}, QStringLiteral("Ability 1"));
    cboAB[1] = addList(picAB, {4, 36, 129, 22}, {ListKind::cboAB, 1}, QStringLiteral("Ability 2"));

    std::tie(frItems, picItems) = makeFrame(this, QStringLiteral("HELD ITEMS"), {144, 92, 145, 85});
    cboITEM[0] =
        addList(picItems, {4, 6, 129, 22}, {ListKind::cboITEM, 0}, QStringLiteral("Held item 1"));
    cboITEM[1] =
        addList(picItems, {4, 36, 129, 22}, {ListKind::cboITEM, 1}, QStringLiteral("Held item 2"));

    std::tie(frEXP, picEXP) = makeFrame(this, QStringLiteral("EXP DATA"), {144, 184, 145, 81});
    lblExp[0] = makeLabel(picEXP, QStringLiteral("BASE"), {4, 4, 34, 20}, kSmallFontSize);
    txtBaseExp = addNumberBox(picEXP, {40, 4, 93, 20}, {TextKind::txtBaseExp});
    lblExp[1] = makeLabel(picEXP, QStringLiteral("MAX"), {4, 33, 34, 22}, kSmallFontSize);
    // The id has no index because there is one such control, unlike the paired lists above.
    cboExpMax = addList(picEXP, {40, 33, 93, 22}, {ListKind::cboExpMax},
                        QStringLiteral("Exp needed to reach Lv. 100"));
}

void MainStatsPage::buildRightColumn()
{
    std::tie(frBreeding, picBreeding) =
        makeFrame(this, QStringLiteral("BREEDING DATA"), {304, 0, 145, 121});
    cboEGG[0] =
        addList(picBreeding, {4, 2, 129, 22}, {ListKind::cboEGG, 0}, QStringLiteral("Egg group 1"));
    cboEGG[1] = addList(picBreeding, {4, 28, 129, 22}, {ListKind::cboEGG, 1},
                        QStringLiteral("Egg group 2"));
    lblHatch = makeLabel(picBreeding, QStringLiteral("Steps to hatch"), {4, 54, 129, 14},
                         kSmallFontSize, kCentred);
    txtHatch = addNumberBox(picBreeding, {34, 70, 69, 20}, {TextKind::txtHatch},
                            QStringLiteral("Steps needed to hatch egg."));

    std::tie(frOBV, picOBV) =
        makeFrame(this, QStringLiteral("OTHER BASE VALUES"), {304, 128, 145, 137});
    const QString happyTip = QStringLiteral("Base happinness");
    const QString colorTip = QStringLiteral("The color to sort Pok\u00e9mon in the Pok\u00e9Dex");
    const QString runTip = QStringLiteral("The run-chance in Great Marsh");
    lblHappy = makeLabel(picOBV, QStringLiteral("HAPPINNESS"), {2, 2, 80, 20}, kSmallFontSize,
                         Qt::AlignLeft | Qt::AlignVCenter, happyTip);
    txtHappy = addNumberBox(picOBV, {92, 2, 41, 20}, {TextKind::txtHappy}, happyTip);
    lblColor = makeLabel(picOBV, QStringLiteral("COLOR"), {2, 28, 48, 22}, kSmallFontSize,
                         Qt::AlignLeft | Qt::AlignVCenter, colorTip);
    cboColor = addList(picOBV, {52, 28, 81, 22}, {ListKind::cboColor}, colorTip);
    lblCR = makeLabel(picOBV, QStringLiteral("CATCH RATE"), {2, 56, 80, 20}, kSmallFontSize);
    txtCR = addNumberBox(picOBV, {92, 56, 41, 20}, {TextKind::txtCR});
    lvlSGRC = makeLabel(picOBV, QStringLiteral("SAFARIGAME RUN CHANCE"), {2, 82, 80, 23},
                        kSmallFontSize, Qt::AlignLeft | Qt::AlignVCenter, runTip);
    // The caption is too long for one line in a label 80 pixels wide.
    lvlSGRC->setWordWrap(true);
    txtSGRC = addNumberBox(picOBV, {92, 84, 41, 20}, {TextKind::txtSGRC}, runTip);
}

void MainStatsPage::buildBottomRow()
{
    std::tie(frGenRatio, picGenRatio) =
        makeFrame(this, QStringLiteral("GENDER RATIO"), {8, 272, 212, 65});
    lblGenRatio[1] =
        makeLabel(picGenRatio, QStringLiteral("F"), {0, 9, 48, 26}, kSmallFontSize,
                  Qt::AlignLeft | Qt::AlignTop, QStringLiteral("The chance of being female"));
    lblGenRatio[2] =
        makeLabel(picGenRatio, QStringLiteral("M"), {156, 9, 48, 26}, kSmallFontSize,
                  Qt::AlignRight | Qt::AlignTop, QStringLiteral("The chance of being male"));
    hsGenRat = new HScrollBar(picGenRatio);
    hsGenRat->setGeometry(16, 8, 161, 13);
    // The range is set before the value because Qt clamps a value to the range in force.
    hsGenRat->setRange(ScrollBar::Min, ScrollBar::Max);
    hsGenRat->setSingleStep(ScrollBar::SmallChange);
    hsGenRat->setPageStep(ScrollBar::LargeChange);
    hsGenRat->setValue(0);
    // The percentages follow the end of a drag, not the thumb on its way.
    hsGenRat->setTracking(false);
    hsGenRat->setEnabled(false);
    // The notice covers x 12 to 193 and y 1 to 29, an area that contains the scroll bar. Being
    // made after the bar, it is stacked above it when shown, so keep this order.
    lblGenRatio[0] = makeLabel(picGenRatio, QString(), {12, 1, 181, 28}, kSmallFontSize, kCentred);
    lblGenRatio[0]->hide();

    std::tie(frEVs, picEVs) = makeFrame(this, QStringLiteral("EFFORT VALUES"), {232, 272, 220, 65});
    const char* captions[6] = {"HP", "ATK", "DEF", "SPD", "SP.ATK", "SP.DEF"};
    // Here the columns follow the stored order, so no index table is needed. Caption and box share
    // the centre x + 15: for i = 3, x is 107, the caption spans 105 to 139 and the box 110 to 134,
    // both centred on 122.
    for (int i = 0; i < 6; ++i) {
        const int x = 11 + 32 * i;
        lblEVs[i] = makeLabel(picEVs, QString::fromLatin1(captions[i]), {x - 2, 2, 34, 12},
                              kTinyFontSize, kCentred);
        txtEVs[i] = addNumberBox(picEVs, {x + 3, 16, 24, 20}, {TextKind::txtEVs, i});
    }

    // The two lines enclose the information label, which spans y 365 to 398 between them.
    hLineMain[0] = LineShape::horizontal(this, 8, 448, 352);
    hLineMain[1] = LineShape::horizontal(this, 8, 448, 403);
    lblInfo = makeLabel(this, QString(), {8, 365, 439, 33}, kWindowFontSize, kCentred);
}

} // namespace morvane
