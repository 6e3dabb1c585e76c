// Every field given a value through the window's own widgets and saved writes the bytes that
// entering the same value through the field's entry function and the record codec gives.
#include "FieldInputs.h"
#include "WindowFixture.h"
#include "app/MainStatsPage.h"
#include "app/TmHmPage.h"
#include "editor/FieldBinding.h"
#include "editor/RecordEntry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

namespace morvane::test {
namespace {

class OneWayInTest : public WindowTest
{
protected:
    // The user gives the input to the field's widget: types it into the box and leaves it,
    // picks the list entry, moves the slider, clicks the check box.
    void give(const FieldSpec& field, const std::string& input)
    {
        const FieldControl control = controlOf(field);
        MainStatsPage& page = *window->picMain;
        if (const auto* box = std::get_if<TextBoxId>(&control)) {
            window->showPage(1);
            for (const TextBinding& b : page.textBoxes) {
                if (b.id.kind == box->kind && b.id.index == box->index) {
                    clearByKeyboard(b.widget);
                    QTest::keyClicks(b.widget, QString::fromStdString(input));
                    QTest::keyClick(b.widget, Qt::Key_Tab);
                }
            }
        } else if (const auto* list = std::get_if<ListBoxId>(&control)) {
            window->showPage(1);
            for (const ListBinding& b : page.lists) {
                if (b.id.kind == list->kind && b.id.index == list->index) {
                    const int index = std::stoi(input);
                    b.widget->setFocus(Qt::TabFocusReason);
                    b.widget->setCurrentIndex(index);
                    emit b.widget->activated(index);
                }
            }
        } else if (std::holds_alternative<GenderSlider>(control)) {
            window->showPage(1);
            page.hsGenRat->setValue(std::stoi(input));
        } else {
            window->showPage(2);
            const auto flag = std::size_t(int(field.id) - int(FieldId::firstMachine));
            QCheckBox* box = window->picTMHM->machines[flag];
            if (box->isChecked() != (input == "1"))
                QTest::mouseClick(box, Qt::LeftButton);
        }
    }
};

TEST_F(OneWayInTest, EveryFieldGivenInTheWindowSavesWhatTheEntryFunctionGives)
{
    const Game& diamond = game(GameId::Diamond);
    openNarc(writeArchive({{1, sampleRecord()}}));
    clickSpecies(0);
    int compared = 0;
    for (const FieldSpec& field : fieldTable()) {
        for (const std::string& input : fieldInputs(field, diamond)) {
            SCOPED_TRACE(field.cliName + "=" + input);
            const RecordBytes before = readRecord(file("personal.narc"), 1);
            SpeciesRecord record = decode(before, diamond);
            ASSERT_TRUE(
                enterField(record, field.id, enteredText(field, input, diamond), diamond).accepted);
            const RecordBytes expected = encode(record, before, diamond);

            give(field, input);
            window->mnuSave->trigger();
            ASSERT_EQ(readRecord(file("personal.narc"), 1), expected);
            ++compared;
        }
    }
    EXPECT_EQ(messages.entries.size(), 0U) << messages.entries.front().text.toStdString();
    EXPECT_GT(compared, 128);
}

} // namespace
} // namespace morvane::test
