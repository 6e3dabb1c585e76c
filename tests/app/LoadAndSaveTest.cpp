// Choosing a species fills every control; a save writes what the controls show.
#include "WindowFixture.h"
#include "app/MainStatsPage.h"
#include "app/TmHmPage.h"
#include "data/SpeciesTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QScrollBar>
#include <QTest>

namespace morvane::test {
namespace {

// The index of the record in the archive, not its row in the species list: the tests write and
// read back record 496 by it, while loadDeoxys looks the row up by name.
constexpr int kDeoxysAttackRecord = 496;

class LoadAndSaveTest : public WindowTest
{
protected:
    // Writes an archive with the given bytes as record 496, opens it and clicks the species, so
    // that a test starts with the form filled. A failing ASSERT in here ends only this helper; the
    // calling test runs on.
    void loadDeoxys(const RecordBytes& record)
    {
        path = writeArchive({{kDeoxysAttackRecord, record}});
        openNarc(path);
        const auto position = findSpecies("Deoxys (Attack)");
        ASSERT_TRUE(position);
        clickSpecies(*position);
    }

    QString path;
};

QStringList texts(std::span<QLineEdit* const> boxes)
{
    QStringList out;
    for (const QLineEdit* box : boxes)
        out << box->text();
    return out;
}

TEST_F(LoadAndSaveTest, ChoosingASpeciesFillsEveryControl)
{
    loadDeoxys(sampleRecord());
    const MainStatsPage& m = *window->picMain;

    EXPECT_EQ(shownTitle(*window), QStringLiteral("Morvane - Deoxys (Attack)"));
    EXPECT_EQ(window->mnuSave->text(), QStringLiteral("&Save Deoxys (Attack) Data"));
    EXPECT_TRUE(window->mnuSave->isVisible());
    EXPECT_TRUE(window->mnuSave->isEnabled());

    EXPECT_EQ(texts(m.txtBASE), QString::fromLatin1("45 49 50 46 65 66").split(QLatin1Char(' ')));
    EXPECT_EQ(texts(m.txtEVs), QString::fromLatin1("1 0 0 2 0 3").split(QLatin1Char(' ')));
    EXPECT_EQ(m.cboTYPE[0]->currentText(), QStringLiteral("Grass"));
    EXPECT_EQ(m.cboTYPE[1]->currentText(), QStringLiteral("Poison"));
    EXPECT_EQ(m.txtCR->text(), QStringLiteral("190"));
    EXPECT_EQ(m.txtBaseExp->text(), QStringLiteral("64"));
    EXPECT_EQ(m.cboExpMax->currentText(), QStringLiteral("1,059,860"));
    EXPECT_EQ(m.cboITEM[0]->currentText(), QStringLiteral("King\u2019s Rock"));
    EXPECT_EQ(m.cboITEM[1]->currentText(), QStringLiteral("Oak\u2019s Letter"));
    EXPECT_EQ(m.hsGenRat->value(), 31);
    EXPECT_TRUE(m.hsGenRat->isVisible());
    EXPECT_TRUE(m.hsGenRat->isEnabled());
    // The percentage is the slider's position over 254: 31 / 254 = 12.2 % for F, and the rest,
    // 87.8 %, for M.
    EXPECT_EQ(m.lblGenRatio[1]->text(), QStringLiteral("F\n12.2%"));
    EXPECT_EQ(m.lblGenRatio[2]->text(), QStringLiteral("M\n87.8%"));
    EXPECT_FALSE(m.lblGenRatio[0]->isVisible());
    // The record keeps this number as one byte in units of 256, so 5120 is 20, the value expected
    // in byte 17 after a save.
    EXPECT_EQ(m.txtHatch->text(), QStringLiteral("5120"));
    EXPECT_EQ(m.txtHappy->text(), QStringLiteral("70"));
    EXPECT_EQ(m.cboEGG[0]->currentText(), QStringLiteral("Monster"));
    EXPECT_EQ(m.cboEGG[1]->currentText(), QStringLiteral("No eggs"));
    EXPECT_EQ(m.cboAB[0]->currentText(), QStringLiteral("Overgrow"));
    EXPECT_EQ(m.cboAB[1]->currentText(), QStringLiteral("Chlorophyll"));
    EXPECT_EQ(m.txtSGRC->text(), QStringLiteral("77"));
    EXPECT_EQ(m.cboColor->currentText(), QStringLiteral("Egg"));

    // TM01 and TM08 of byte 28, HM01-HM04 of byte 39, HM05-HM08 of byte 40.
    const TmHmPage& t = *window->picTMHM;
    for (int flag = 0; flag < TmHmPage::kMachineCount; ++flag) {
        // Flag n is bit n % 8 of byte 28 + n / 8. Flags 0 and 7 are bits of byte 28, flag 92 is
        // bit 4 of byte 39 and flag 96 is bit 0 of byte 40.
        const bool expected = flag == 0 || flag == 7 || flag >= 92;
        EXPECT_EQ(t.machines[std::size_t(flag)]->isChecked(), expected)
            << t.machines[std::size_t(flag)]->text().toStdString();
        EXPECT_TRUE(t.machines[std::size_t(flag)]->isEnabled());
    }
    // What the widgets show is what the model holds.
    EXPECT_EQ(m.txtHatch->text().toStdString(), window->editor().state().txtHatch.Text);
}

TEST_F(LoadAndSaveTest, SpeciesWithoutGenderHidesTheSlider)
{
    RecordBytes record = sampleRecord();
    // Byte 16 is the gender ratio. The slider ends at 254, so 255 has no position on it and means
    // no gender: label 0 is shown and the two percentages are empty.
    record[16] = 255;
    loadDeoxys(record);
    const MainStatsPage& m = *window->picMain;
    EXPECT_FALSE(m.hsGenRat->isVisible());
    EXPECT_FALSE(m.hsGenRat->isEnabled());
    EXPECT_TRUE(m.lblGenRatio[0]->isVisible());
    EXPECT_EQ(m.lblGenRatio[1]->text(), QString());
    EXPECT_EQ(m.lblGenRatio[2]->text(), QString());
}

TEST_F(LoadAndSaveTest, PercentagesUseTheUsersDecimalSeparator)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    createWindow();
    // Put back before the species is loaded, so the comma has to come from what the window took
    // over when it was built. It also keeps later tests from running with the German default.
    QLocale::setDefault(before);
    loadDeoxys(sampleRecord());
    EXPECT_EQ(window->picMain->lblGenRatio[1]->text(), QStringLiteral("F\n12,2%"));
    EXPECT_EQ(window->picMain->lblGenRatio[2]->text(), QStringLiteral("M\n87,8%"));
}

// Replaces the text of a box by typing, as the user does.
void retype(QLineEdit* box, const QString& keys)
{
    clearByKeyboard(box);
    QTest::keyClicks(box, keys);
}

TEST_F(LoadAndSaveTest, SaveWritesWhatTheControlsShow)
{
    loadDeoxys(sampleRecord());
    MainStatsPage& m = *window->picMain;
    const std::vector<std::uint8_t> before = readAll(file("personal.narc"));

    retype(m.txtBASE[0], QStringLiteral("100"));
    retype(m.txtEVs[4], QStringLiteral("2"));
    retype(m.txtHatch, QStringLiteral("5248"));
    QTest::keyClick(m.txtHatch, Qt::Key_Tab); // leaving rounds to 5120 (20.5 goes to 20)
    EXPECT_EQ(m.txtHatch->text(), QStringLiteral("5120"));
    m.cboTYPE[1]->setFocus();
    QTest::keyClick(m.cboTYPE[1], Qt::Key_Down); // Poison -> Ground
    EXPECT_EQ(m.cboTYPE[1]->currentText(), QStringLiteral("Ground"));
    m.hsGenRat->setFocus();
    QTest::keyClick(m.hsGenRat, Qt::Key_Right); // one step of 31
    EXPECT_EQ(m.hsGenRat->value(), 62);
    EXPECT_EQ(m.lblGenRatio[1]->text(), QStringLiteral("F\n24.41%"));
    window->showPage(2);
    QCheckBox* tm02 = window->picTMHM->machines[1];
    QTest::mouseClick(tm02, Qt::LeftButton, {}, tm02->rect().center());
    EXPECT_TRUE(tm02->isChecked());

    window->mnuSave->trigger();
    EXPECT_TRUE(messages.entries.empty());

    const RecordBytes saved = readRecord(file("personal.narc"), kDeoxysAttackRecord);
    EXPECT_EQ(saved[0], 100);
    EXPECT_EQ(saved[7], 4); // Ground
    // The EVs take two bits each, four to a byte from the low end: box 0 with 1 and box 3 with 2
    // give 0x01 + 0x80 = 0x81. In the next byte box 4 with 2 and box 5 with 3 give 0x02 + 0x0C =
    // 0x0E.
    EXPECT_EQ(saved[10], 0x81);
    EXPECT_EQ(saved[11], 0x0E); // Sp. Atk 2, Sp. Def 3
    EXPECT_EQ(saved[16], 62);
    EXPECT_EQ(saved[17], 20);
    EXPECT_EQ(saved[28], 0x83); // TM01, TM02, TM08
    EXPECT_EQ(saved[1], 49);
    EXPECT_EQ(saved[22], 65);
    EXPECT_EQ(saved[40], 0x0F);
    // Nothing outside the record changed.
    const std::vector<std::uint8_t> after = readAll(file("personal.narc"));
    // The loop below indexes both buffers by the length of one, so a difference in size has to end
    // the test first.
    ASSERT_EQ(after.size(), before.size());
    // Records are 44 bytes long and the first starts at 4060, so record 496 covers bytes 25884 to
    // 25927.
    const std::size_t start = 4060 + 44 * kDeoxysAttackRecord;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i < start || i >= start + 44) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
}

TEST_F(LoadAndSaveTest, SliderDragChangesThePercentagesOnlyAtItsEnd)
{
    loadDeoxys(sampleRecord());
    QScrollBar* slider = window->picMain->hsGenRat;
    slider->setSliderDown(true);
    // While the slider is held, its new position leaves the labels at the values for 31. Letting
    // go applies it, and 127 / 254 gives 50 %.
    slider->setSliderPosition(127);
    EXPECT_EQ(window->picMain->lblGenRatio[1]->text(), QStringLiteral("F\n12.2%"));
    slider->setSliderDown(false);
    EXPECT_EQ(window->picMain->lblGenRatio[1]->text(), QStringLiteral("F\n50%"));
    EXPECT_EQ(window->picMain->lblGenRatio[2]->text(), QStringLiteral("M\n50%"));
}

TEST_F(LoadAndSaveTest, SliderKeysStepLikeTheSystemScrollBar)
{
    loadDeoxys(sampleRecord()); // position 31
    QScrollBar* slider = window->picMain->hsGenRat;
    // Each key starts from 31, and a step and a page are 31 as well, so the results are 62 or 0;
    // End and Home go to the limits 254 and 0.
    const std::pair<Qt::Key, int> cases[] = {
        {Qt::Key_Right, 62},    {Qt::Key_Down, 62}, {Qt::Key_Left, 0}, {Qt::Key_Up, 0},
        {Qt::Key_PageDown, 62}, {Qt::Key_End, 254}, {Qt::Key_Home, 0},
    };
    for (const auto& [key, expected] : cases) {
        // Without going back to 31 the cases would add up: Down after Right would give 93.
        slider->setValue(31); // as a click on the track would: the model follows
        slider->setFocus();
        QTest::keyClick(slider, key);
        EXPECT_EQ(slider->value(), expected) << key;
        EXPECT_EQ(window->editor().state().hsGenRat.Value, expected) << key;
    }
    // Home was the last case, so the slider stands at 0 here; the expectation depends on the order
    // of the table.
    EXPECT_EQ(window->picMain->lblGenRatio[2]->text(), QStringLiteral("M\n100%"));
}

TEST_F(LoadAndSaveTest, CheckAllChecksThenClearsEveryMachine)
{
    loadDeoxys(sampleRecord());
    window->showPage(2);
    const TmHmPage& t = *window->picTMHM;
    // The sample record leaves some boxes checked and some clear, so the first click has to check
    // the clear ones without turning the others off, and the second clears them all.
    for (bool expected : {true, false}) {
        QTest::mouseClick(t.chkAll, Qt::LeftButton, {}, t.chkAll->rect().center());
        for (const QCheckBox* box : t.machines)
            ASSERT_EQ(box->isChecked(), expected) << box->text().toStdString();
    }
}

} // namespace
} // namespace morvane::test
