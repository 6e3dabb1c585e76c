/*
 * Shows each notice or question in a modal QMessageBox that lives on the stack, and returns once
 * it is closed. The text format is set to plain so that text resembling markup is shown literally
 * rather than rendered. Answers are translated into the interface's own types, and dismissing a
 * question counts as No, Cancel or no choice.
 */
#include "Messenger.h"

#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace morvane {

void MessageBoxMessenger::inform(QWidget* owner, const QString& title, const QString& text,
                                 Icon icon)
{
    QMessageBox box(owner);
    box.setWindowTitle(title);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(icon == Icon::Error     ? QMessageBox::Critical
                : icon == Icon::Warning ? QMessageBox::Warning
                                        : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool MessageBoxMessenger::confirm(QWidget* owner, const QString& title, const QString& text)
{
    QMessageBox box(owner);
    box.setWindowTitle(title);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Warning);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Return on an unread box must not agree to the warning. Escape gives No as well, since Qt
    // takes the single button with the No role as the escape button.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Messenger::SaveAnswer MessageBoxMessenger::askSaveChanges(QWidget* owner, const QString& title,
                                                          const QString& text)
{
    QMessageBox box(owner);
    box.setWindowTitle(title);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Warning);
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    // Any result other than Save or Discard lands here, so edits are given up only when Discard
    // itself was chosen.
    default:
        return SaveAnswer::Cancel;
    }
}

std::optional<int> MessageBoxMessenger::choose(QWidget* owner, const QString& title,
                                               const QString& text, const QStringList& choices,
                                               int defaultChoice)
{
    QMessageBox box(owner);
    box.setWindowTitle(title);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Question);
    std::vector<QPushButton*> buttons;
    for (const QString& choice : choices)
        buttons.push_back(box.addButton(choice, QMessageBox::AcceptRole));
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setEscapeButton(cancel);
    // An index outside the choices, such as -1 or 2 with two buttons, is ignored and leaves the
    // default to Qt. The sign is tested first because the cast would turn a negative number into a
    // huge one.
    if (defaultChoice >= 0 && std::size_t(defaultChoice) < buttons.size())
        box.setDefaultButton(buttons[std::size_t(defaultChoice)]);
    box.exec();
    // The buttons are custom ones, so the answer is found by comparing pointers instead of reading
    // the result of exec(). Cancel is not in the vector and falls through to nullopt.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i])
            return int(i);
    }
    return std::nullopt;
}

} // namespace morvane
