// The real choice question: its default on Return, Cancel on Escape, a choice by its button.
#include "dialogs/DialogAskUser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace morvane::test {
namespace {

// choose() does not return until the question is answered, so each case arranges its answer
// beforehand. The result is the index of the choice, or nothing when cancelled.
TEST(ChoiceBox, ReturnTakesTheDefaultEscapeCancelsAButtonChooses)
{
    const QStringList choices = {QStringLiteral("&Platinum"),
                                 QStringLiteral("&HeartGold/SoulSilver")};
    const auto press = [](Qt::Key key) {
        return [key](QMessageBox* box) { QTest::keyClick(box, key); };
    };
    const auto click = [](const char* text) {
        return [text](QMessageBox* box) {
            for (QAbstractButton* button : box->buttons()) {
                // The text is compared with its "&" access key mark, exactly as it was passed to
                // choose().
                if (button->text() == QString::fromUtf8(text))
                    button->click();
            }
        };
    };
    const struct
    {
        const char* name;
        int defaultChoice;
        std::function<void(QMessageBox*)> answer;
        std::optional<int> expected;
    } cases[] = {
        {"Return, default first", 0, press(Qt::Key_Return), 0},
        {"Return, default second", 1, press(Qt::Key_Return), 1},
        {"Escape", 1, press(Qt::Key_Escape), std::nullopt},
        {"the second button", 0, click("&HeartGold/SoulSilver"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        // The timer fires once choose() runs its event loop, when the box is the active modal
        // widget. Capturing by reference works because choose() returns before these locals go.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // The button texts are gathered before the answer, which closes the box.
            for (QAbstractButton* button : box->buttons())
                shown << button->text();
            c.answer(box);
        });
        DialogAskUser messenger;
        EXPECT_EQ(messenger.choose(nullptr, QStringLiteral("Morvane"), QStringLiteral("Which?"),
                                   choices, c.defaultChoice),
                  c.expected);
        // Two choices and Cancel make three, so Cancel comes from the dialog and is not among the
        // choices passed in.
        EXPECT_EQ(shown.size(), 3) << "the choices and Cancel";
        EXPECT_TRUE(shown.contains(choices[0]) && shown.contains(choices[1]));
    }
}

} // namespace
} // namespace morvane::test
