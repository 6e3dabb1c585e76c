// The window as it first shows itself: layout facts that the rest of the program relies on,
// and the start state of every control.
#include "WindowFixture.h"
#include "app/EvolutionPage.h"
#include "app/FormStyle.h"
#include "app/LevelUpPage.h"
#include "app/LineShape.h"
#include "app/MainStatsPage.h"
#include "app/StartupWarmUp.h"
#include "app/TmHmPage.h"
#include "data/SpeciesTable.h"
#include "tabstrip/xpBrennTab.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <cmath>
#include <map>
#include <set>

namespace morvane::test {
namespace {

using StartStateTest = WindowTest;

// The program's start reads the font configuration and loads the image plugins on threads of
// their own, as the window is made; the window is whole, and every way out waits for them.
class StartUpWorkTest : public WindowTest
{
protected:
    void SetUp() override {} // the window is made by the test, after the work has begun
};

TEST_F(StartUpWorkTest, AWindowBuiltWhileTheStartUpWorkRunsIsWholeAndEveryWayOutWaits)
{
    {
        StartupWarmUp leftAlone; // its end waits for both threads
        leftAlone.applicationMade();
    }
    {
        // Never told of the application: the font work stops at the configuration, and the
        // window's wait for it ends all the same.
        StartupWarmUp untold;
        createWindow();
        EXPECT_GT(window->lstPKMN->count(), 0);
        window.reset();
    }
    StartupWarmUp warmUp;
    warmUp.applicationMade();
    warmUp.applicationMade(); // the plugins are loaded once
    createWindow();           // waits for the font configuration before its first text
    const int listed = window->lstPKMN->count();
    const QString banner = window->picMain->lblInfo->text();
    warmUp.wait();
    warmUp.wait();
    EXPECT_TRUE(QImageReader::supportedImageFormats().contains("png"));

    // The same as a window made after it all.
    window.reset();
    createWindow();
    EXPECT_GT(listed, 0);
    EXPECT_EQ(listed, window->lstPKMN->count());
    EXPECT_EQ(banner, window->picMain->lblInfo->text());
}

TEST_F(StartStateTest, WindowIsFixedWithItsCaptionFontAndMenus)
{
    EXPECT_EQ(shownTitle(*window), QStringLiteral("Morvane"));
    EXPECT_EQ(window->centralWidget()->size(), QSize(607, 446));
    EXPECT_EQ(window->centralWidget()->pos(), QPoint(0, window->menuBar()->height()));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()); // not resizable
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(window->font().family(), QStringLiteral("Verdana"));
    EXPECT_DOUBLE_EQ(window->font().pointSizeF(), 8.25);
    // The stored strip names only the family and size; the rest (the style hint, smoothing) is
    // the window's, so that its captions are the window's very font and not a near copy.
    EXPECT_EQ(window->xpTabs->Font(), window->font());

    // The captions with their access keys, and the shortcuts desktop users expect.
    const QList<QAction*> top = window->menuBar()->actions();
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top[0]->text(), QStringLiteral("&File"));
    EXPECT_EQ(top[1]->text(), QStringLiteral("&Edit"));
    EXPECT_EQ(top[2]->text(), QStringLiteral("&View"));
    EXPECT_EQ(top[3]->text(), QStringLiteral("&Help"));
    const QList<QAction*> file = window->mnuFile->actions();
    ASSERT_EQ(file.size(), 12);
    EXPECT_EQ(file[0], window->mnuOpen);
    EXPECT_EQ(file[1], window->mnuOpenFolder);
    EXPECT_EQ(window->mnuOpenFolder->text(), QStringLiteral("Open &Folder\u2026"));
    EXPECT_EQ(file[2], window->mnuOpenCompanions);
    EXPECT_EQ(window->mnuOpenCompanions->text(), QStringLiteral("Open Compa&nion Files\u2026"));
    EXPECT_EQ(file[3], window->mnuRecent->menuAction());
    EXPECT_EQ(file[4], window->mnuSave);
    EXPECT_EQ(file[5], window->mnuSaveAll);
    EXPECT_TRUE(file[6]->isSeparator());
    EXPECT_EQ(file[7], window->mnuBackUpNow);
    EXPECT_EQ(window->mnuBackUpNow->text(), QStringLiteral("&Back Up Now"));
    EXPECT_EQ(file[8], window->mnuImport);
    EXPECT_EQ(file[9], window->mnuExport);
    EXPECT_TRUE(file[10]->isSeparator());
    EXPECT_EQ(file[11], window->mnuExit);
    EXPECT_EQ(window->mnuRecent->title(), QStringLiteral("Open &Recent"));
    const QList<QAction*> edit = window->mnuEdit->actions();
    ASSERT_EQ(edit.size(), 7);
    EXPECT_EQ(edit[0], window->mnuUndo);
    EXPECT_EQ(edit[1], window->mnuRedo);
    EXPECT_TRUE(edit[2]->isSeparator());
    EXPECT_EQ(edit[3], window->mnuCopySpecies);
    EXPECT_EQ(edit[4], window->mnuPasteSpecies);
    EXPECT_TRUE(edit[5]->isSeparator());
    EXPECT_EQ(edit[6], window->mnuRevertToCompared);
    EXPECT_EQ(
        window->mnuView->actions(),
        (QList<QAction*>{window->mnuSpeciesTable, window->mnuCompare, window->mnuNamesFromGame}));
    EXPECT_TRUE(window->mnuNamesFromGame->isCheckable());
    EXPECT_TRUE(window->mnuNamesFromGame->isChecked());
    EXPECT_EQ(window->mnuNamesFromGame->text(), QStringLiteral("&Names from the Game"));
    const struct
    {
        QAction* entry;
        const char* text;
        QList<QKeySequence> keys;
    } entries[] = {
        {window->mnuOpen, "&Open NARC", {QKeySequence(QStringLiteral("Ctrl+O"))}},
        {window->mnuExit, "E&xit", {QKeySequence(QStringLiteral("Ctrl+Q"))}},
        {window->mnuAbout, "&About", {QKeySequence(QStringLiteral("F1"))}},
        {window->mnuSave, "", {QKeySequence(QStringLiteral("Ctrl+S"))}},
        {window->mnuUndo, "&Undo", {QKeySequence(QStringLiteral("Ctrl+Z"))}},
        {window->mnuRedo,
         "&Redo",
         {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))}},
        {window->mnuSaveAll, "Save &All", {QKeySequence(QStringLiteral("Ctrl+Shift+S"))}},
        {window->mnuCopySpecies, "&Copy Species", {QKeySequence(QStringLiteral("Ctrl+Shift+C"))}},
        {window->mnuPasteSpecies, "&Paste Species", {QKeySequence(QStringLiteral("Ctrl+Shift+V"))}},
        {window->mnuSpeciesTable, "Species &Table", {QKeySequence(QStringLiteral("Ctrl+T"))}},
        {window->mnuImport, "&Import\u2026", {QKeySequence(QStringLiteral("Ctrl+I"))}},
        {window->mnuExport, "&Export\u2026", {QKeySequence(QStringLiteral("Ctrl+E"))}},
        {window->mnuCompare, "&Compare with\u2026", {}},
        {window->mnuRevertToCompared, "Revert to Compare&d", {}},
    };
    for (const auto& e : entries) {
        EXPECT_EQ(e.entry->text(), QString::fromUtf8(e.text));
        EXPECT_EQ(e.entry->shortcuts(), e.keys) << e.text;
    }
    for (QAction* entry : {window->mnuOpen, window->mnuExit, window->mnuAbout})
        EXPECT_TRUE(entry->isEnabled()) << entry->text().toStdString();
    EXPECT_FALSE(window->mnuUndo->isEnabled());
    EXPECT_FALSE(window->mnuRedo->isEnabled());
    // Nothing to show in a table, save or copy before a file is open and a species chosen.
    for (QAction* entry : {window->mnuSaveAll, window->mnuCopySpecies, window->mnuPasteSpecies,
                           window->mnuSpeciesTable, window->mnuImport, window->mnuExport,
                           window->mnuCompare, window->mnuRevertToCompared})
        EXPECT_FALSE(entry->isEnabled()) << entry->text().toStdString();
    EXPECT_FALSE(window->mnuSave->isVisible());
    EXPECT_FALSE(window->mnuSave->isEnabled());
}

// The forms are laid out to the pixel for whole-pixel, unkerned text: every caption of the main
// page, at each of its sizes, is as wide as its letters side by side, each a whole pixel wide.
TEST_F(StartStateTest, FormTextTakesWholePixelsAndIsNotKerned)
{
    std::set<double> sizes;
    for (const QLabel* label : window->picMain->findChildren<QLabel*>()) {
        sizes.insert(label->font().pointSizeF());
        const QFontMetricsF metrics(label->font());
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const QString text = line + QStringLiteral(" AVATAR To Ty");
            SCOPED_TRACE(text.toStdString() + " at " + std::to_string(label->font().pointSizeF()));
            qreal letters = 0;
            for (const QChar letter : text) {
                const qreal advance = metrics.horizontalAdvance(letter);
                EXPECT_EQ(advance, std::round(advance));
                letters += advance;
            }
            EXPECT_EQ(metrics.horizontalAdvance(text), letters);
        }
    }
    EXPECT_EQ(sizes, (std::set<double>{kTinyFontSize, kSmallFontSize, kWindowFontSize}));
}

TEST_F(StartStateTest, SpeciesListCarriesEveryEntryWithItsRecordOffset)
{
    QListWidget* list = window->lstPKMN;
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(list->geometry(), QRect(0, 0, 145, 446));
    ASSERT_EQ(list->count(), kSpeciesCount);
    for (int i = 0; i < kSpeciesCount; ++i) {
        const SpeciesEntry& entry = speciesTable()[std::size_t(i)];
        ASSERT_EQ(list->item(i)->text().toStdString(), entry.name) << i;
        ASSERT_EQ(list->item(i)->data(Qt::UserRole).toInt(), entry.recordOffset) << i;
    }
    // Deoxys (Attack) edits record 496.
    const auto deoxys = findSpecies("Deoxys (Attack)");
    ASSERT_TRUE(deoxys);
    EXPECT_EQ(list->item(*deoxys)->data(Qt::UserRole).toInt(), 4060 + 44 * 496);
}

TEST_F(StartStateTest, EveryFieldControlAndLabelStartsDisabledInsideEnabledFrames)
{
    const MainStatsPage& m = *window->picMain;
    EXPECT_TRUE(m.isVisible());
    EXPECT_TRUE(m.isPageEnabled());
    EXPECT_FALSE(window->picTMHM->isVisible());
    // Restoring the stored selection (tab 1) raises TabPressed, which disables the hidden page.
    EXPECT_FALSE(window->picTMHM->isPageEnabled());

    for (QGroupBox* frame : m.findChildren<QGroupBox*>())
        EXPECT_TRUE(frame->isEnabled()) << frame->title().toStdString();
    EXPECT_EQ(m.findChildren<QGroupBox*>().size(), 9);

    for (QWidget* control : m.findChildren<QLineEdit*>())
        EXPECT_FALSE(control->isEnabled());
    for (QWidget* control : m.findChildren<QComboBox*>())
        EXPECT_FALSE(control->isEnabled());
    for (QLabel* label : m.findChildren<QLabel*>())
        EXPECT_FALSE(label->isEnabled()) << label->text().toStdString();
    for (QCheckBox* box : window->picTMHM->findChildren<QCheckBox*>()) {
        EXPECT_FALSE(box->isEnabled()) << box->text().toStdString();
        EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
    }
    EXPECT_FALSE(m.hsGenRat->isEnabled());
}

TEST_F(StartStateTest, LoadTimeTexts)
{
    const MainStatsPage& m = *window->picMain;
    const QStringList info = m.lblInfo->text().split(QLatin1Char('\n'));
    ASSERT_EQ(info.size(), 2);
    EXPECT_TRUE(info[0].contains(QStringLiteral("Morvane")));
    EXPECT_EQ(info[1], QStringLiteral("Read the included README.txt for a small 'howto'."));
    EXPECT_EQ(m.lblGenRatio[0]->text(), QStringLiteral("NO GENDER\nNOT ALLOWED TO EDIT"));
    EXPECT_TRUE(m.lblGenRatio[0]->isHidden());
    EXPECT_EQ(m.lblGenRatio[1]->text(), QStringLiteral("F"));
    EXPECT_EQ(m.lblGenRatio[2]->text(), QStringLiteral("M"));
}

TEST_F(StartStateTest, FieldControlsHaveTheirLimitsListsAndToolTips)
{
    const MainStatsPage& m = *window->picMain;
    struct Box
    {
        QLineEdit* box;
        int maxLength;
        const char* toolTip;
    };
    const Box boxes[] = {
        {m.txtBASE[0], 3, ""},
        {m.txtBASE[3], 3, ""},
        {m.txtEVs[5], 1, ""},
        {m.txtBaseExp, 3, ""},
        {m.txtCR, 3, ""},
        {m.txtHatch, 5, "Steps needed to hatch egg."},
        {m.txtHappy, 3, "Base happinness"},
        {m.txtSGRC, 3, "The run-chance in Great Marsh"},
    };
    for (const Box& b : boxes) {
        EXPECT_EQ(b.box->maxLength(), b.maxLength) << b.toolTip;
        EXPECT_EQ(b.box->alignment(), Qt::AlignCenter) << b.toolTip;
        EXPECT_EQ(b.box->toolTip(), QString::fromUtf8(b.toolTip));
    }

    struct List
    {
        QComboBox* list;
        int count;
        const char* toolTip;
    };
    const List lists[] = {
        {m.cboTYPE[1], 18, "Type 2"},
        {m.cboAB[0], 124, "Ability 1"},
        {m.cboITEM[1], 465, "Held item 2"},
        {m.cboEGG[0], 15, "Egg group 1"},
        {m.cboExpMax, 6, "Exp needed to reach Lv. 100"},
        {m.cboColor, 11, "The color to sort Pokémon in the PokéDex"},
    };
    for (const List& l : lists) {
        EXPECT_EQ(l.list->count(), l.count) << l.toolTip;
        EXPECT_FALSE(l.list->isEditable()) << l.toolTip;
        EXPECT_EQ(l.list->toolTip(), QString::fromUtf8(l.toolTip));
    }
    const std::pair<QLabel*, const char*> labels[] = {
        {m.lblHappy, "Base happinness"},
        {m.lblColor, "The color to sort Pokémon in the PokéDex"},
        {m.lvlSGRC, "The run-chance in Great Marsh"},
        {m.lblGenRatio[1], "The chance of being female"},
        {m.lblGenRatio[2], "The chance of being male"},
        {m.lblCR, ""},
    };
    for (const auto& [label, toolTip] : labels)
        EXPECT_EQ(label->toolTip(), QString::fromUtf8(toolTip)) << label->text().toStdString();
    EXPECT_EQ(m.cboITEM[0]->itemText(221), QStringLiteral("King\u2019s Rock"));
    EXPECT_EQ(m.cboITEM[0]->itemText(452), QStringLiteral("Oak\u2019s Letter"));
    EXPECT_EQ(m.cboTYPE[0]->itemText(9), QStringLiteral("???"));

    EXPECT_EQ(m.hsGenRat->minimum(), 0);
    EXPECT_EQ(m.hsGenRat->maximum(), 254);
    EXPECT_EQ(m.hsGenRat->singleStep(), 31);
    EXPECT_EQ(m.hsGenRat->pageStep(), 31);
    EXPECT_EQ(m.hsGenRat->geometry(), QRect(16, 8, 161, 13));
}

TEST_F(StartStateTest, BaseStatBoxesShowSpeedLastWhileKeepingTheRecordOrder)
{
    const MainStatsPage& m = *window->picMain;
    // Screen order top to bottom: HP, ATK, DEF, SP. ATK, SP. DEF, SPD = indices 0 1 2 4 5 3.
    const int screenOrder[6] = {0, 1, 2, 4, 5, 3};
    for (int row = 1; row < 6; ++row)
        EXPECT_EQ(m.txtBASE[std::size_t(screenOrder[row])]->y() -
                      m.txtBASE[std::size_t(screenOrder[row - 1])]->y(),
                  24)
            << row;
    EXPECT_EQ(m.lblBASE[3]->text(), QStringLiteral("SPD"));
    EXPECT_EQ(m.lblBASE[3]->y(), m.txtBASE[3]->y());
}

TEST_F(StartStateTest, MachineBoxesFollowTheGridWithMoveNamesAsToolTips)
{
    const TmHmPage& t = *window->picTMHM;
    struct Machine
    {
        int flag;
        const char* caption;
        const char* move;
        QPoint at;
    };
    const Machine machines[] = {
        {0, "TM01", "Focus Punch", {0, 24}},    {7, "TM08", "Bulk Up", {0, 192}},
        {8, "TM09", "Bullet Seed", {0, 224}},   {16, "TM17", "Protect", {65, 24}},
        {31, "TM32", "Double Team", {65, 392}}, {32, "TM33", "Reflect", {128, 24}},
        {88, "TM89", "U-Turn", {320, 224}},     {91, "TM92", "Trick Room", {320, 296}},
        {92, "HM01", "Cut", {384, 24}},         {99, "HM08", "Rock Climb", {384, 192}},
    };
    for (const Machine& c : machines) {
        const QCheckBox* box = t.machines[std::size_t(c.flag)];
        EXPECT_EQ(box->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(box->toolTip(), QString::fromUtf8(c.move)) << c.caption;
        EXPECT_EQ(box->geometry(), QRect(c.at, QSize(49, 17))) << c.caption;
        EXPECT_DOUBLE_EQ(box->font().pointSizeF(), 8.25) << c.caption; // TM01-TM08 too
    }
    // A tool tip names the move as the games spell it.
    EXPECT_EQ(t.machines[96]->text(), QStringLiteral("HM05"));
    EXPECT_EQ(t.machines[96]->toolTip(), QStringLiteral("Defog"));
    EXPECT_EQ(t.chkTM8992().size(), 4u);
    EXPECT_EQ(t.chkHM0104()[0]->text(), QStringLiteral("HM01"));
    EXPECT_EQ(t.chkTM916()[7]->text(), QStringLiteral("TM16"));
    EXPECT_EQ(t.lblTMHMInfo->text(), QStringLiteral("HINT: Hover the TMs/HMs to see its name."));
    EXPECT_EQ(t.chkAll->text(), QStringLiteral("(Un)Check All"));
    EXPECT_EQ(t.chkAll->geometry(), QRect(336, -2, 97, 17));
    EXPECT_EQ(t.vLineTMHM[10]->geometry(), QRect(376, 24, 2, 384));
}

// The pages and the frames' inner containers are drawn in the colour of the strip around
// them: no lighter or darker panel shows inside a frame or along a page's edge.
TEST_F(StartStateTest, PagesAndFramesShowTheStripsBackgroundWithoutSeams)
{
    const MainStatsPage& m = *window->picMain;
    const QImage shot = window->grab().toImage();
    // The strip's own background, right of the last tab.
    ASSERT_LT(window->xpTabs->TabRect(window->xpTabs->NumberOfTabs()).right, 440);
    const QColor strip = shot.pixelColor(window->xpTabs->mapTo(window.get(), QPoint(445, 10)));
    struct Spot
    {
        const char* where;
        const QWidget* widget;
        QPoint at;
    };
    const Spot spots[] = {
        {"page, left of the frames", &m, {2, 200}},
        {"BASE STATS, below SPD", m.picBaseStats, {2, 150}},
        {"GENDER RATIO, below the slider", m.picGenRatio, {100, 40}},
        {"OTHER BASE VALUES, below the run chance", m.picOBV, {2, 112}},
        {"TM/HM page, beside the HM boxes", window->picTMHM, {430, 300}},
    };
    window->showPage(2);
    const QImage tmhm = window->grab().toImage();
    for (const Spot& spot : spots) {
        const QImage& image = spot.widget == window->picTMHM ? tmhm : shot;
        EXPECT_EQ(image.pixelColor(spot.widget->mapTo(window.get(), spot.at)), strip) << spot.where;
    }
}

TEST_F(StartStateTest, ShowPageSwitchesContainersAndIgnoresOtherTabs)
{
    window->showPage(2);
    EXPECT_TRUE(window->picTMHM->isVisible());
    EXPECT_TRUE(window->picTMHM->isPageEnabled());
    EXPECT_FALSE(window->picMain->isVisible());
    EXPECT_FALSE(window->picMain->isPageEnabled());

    window->showPage(3);
    EXPECT_TRUE(window->picEVO->isVisible());
    EXPECT_TRUE(window->picEVO->isPageEnabled());
    EXPECT_FALSE(window->picTMHM->isVisible());
    EXPECT_FALSE(window->picTMHM->isPageEnabled());

    window->showPage(4);
    EXPECT_TRUE(window->picLVL->isVisible());
    EXPECT_TRUE(window->picLVL->isPageEnabled());
    EXPECT_FALSE(window->picEVO->isVisible());
    EXPECT_FALSE(window->picEVO->isPageEnabled());

    window->showPage(5); // no such tab: the page stays
    EXPECT_TRUE(window->picLVL->isVisible());
    window->showPage(2);
    EXPECT_FALSE(window->picLVL->isVisible());
    EXPECT_TRUE(window->picTMHM->isVisible());

    window->showPage(1);
    EXPECT_TRUE(window->picMain->isVisible());
    EXPECT_TRUE(window->picMain->isPageEnabled());
    EXPECT_FALSE(window->picTMHM->isVisible());
    EXPECT_FALSE(window->picTMHM->isPageEnabled());
    // Nothing on the page became editable.
    EXPECT_FALSE(window->picMain->txtBASE[0]->isEnabled());
}

// Every control a screen reader reaches has a name: the number boxes say their label, not
// "edit". Walks the window's accessibility tree.
TEST_F(StartStateTest, EveryControlHasAnAccessibleName)
{
    openNarc(writeArchive({{1, sampleRecord()}}));
    clickSpecies(0);
    // Every tab visited, as a screen reader's user goes through them.
    showEveryPage();
    const std::set<QAccessible::Role> controls = {
        QAccessible::EditableText, QAccessible::ComboBox, QAccessible::CheckBox,
        QAccessible::ScrollBar,    QAccessible::Slider,   QAccessible::List,
        QAccessible::PushButton,   QAccessible::SpinBox,  QAccessible::RadioButton};
    std::vector<QAccessibleInterface*> open{QAccessible::queryAccessibleInterface(window.get())};
    int seen = 0;
    std::map<QString, int> names;
    while (!open.empty()) {
        QAccessibleInterface* node = open.back();
        open.pop_back();
        if (node == nullptr)
            continue;
        for (int c = 0; c < node->childCount(); ++c)
            open.push_back(node->child(c));
        if (!controls.contains(node->role()))
            continue;
        // The list's own scroll bars belong to it; a list item is not a control.
        const QWidget* widget = qobject_cast<const QWidget*>(node->object());
        if (widget != nullptr && qobject_cast<const QScrollBar*>(widget) &&
            widget->parentWidget() != nullptr &&
            qobject_cast<const QAbstractScrollArea*>(widget->parentWidget()->parentWidget()))
            continue;
        // Nor is a list's pop-up a control of its own: it is the list's.
        bool insideList = false;
        for (const QWidget* up = widget ? widget->parentWidget() : nullptr; up != nullptr;
             up = up->parentWidget())
            insideList = insideList || qobject_cast<const QComboBox*>(up) != nullptr;
        if (insideList)
            continue;
        ++seen;
        // Qt on Linux reports a list's value as its name and names it through its label;
        // the name it is given stands in for that label.
        const QString name = node->role() == QAccessible::ComboBox && widget != nullptr
                                 ? widget->accessibleName()
                                 : node->text(QAccessible::Name);
        EXPECT_FALSE(name.trimmed().isEmpty())
            << "role " << node->role() << ", " << (widget ? widget->metaObject()->className() : "?")
            << " at " << (widget ? widget->mapTo(window.get(), QPoint(0, 0)).x() : -1) << ","
            << (widget ? widget->mapTo(window.get(), QPoint(0, 0)).y() : -1);
        ++names[name];
    }
    // 17 number boxes, 10 lists, 101 check boxes, the slider and the species list.
    EXPECT_GE(seen, 17 + 10 + 101 + 1 + 1);
    for (const char* name : {"HP", "Effort value HP", "Catch rate", "Held item 2", "Species"})
        EXPECT_EQ(names[QString::fromLatin1(name)], 1) << name;
}

} // namespace
} // namespace morvane::test
