/*
 * Puts each question to the user in a modal dialog built for that one call and turns the way it
 * was closed into a plain result, with cancelling mapped to false, Cancel, nullopt or an empty
 * path. Message boxes are run here directly, while opening a file goes through runFileDialog and
 * the stored runner. The only state that changes between calls is the filter entry kept for open
 * requests that ask to have it remembered.
 */
#include "DialogAskUser.h"

#include "DialogFilter.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>
#include <vector>

namespace morvane {

DialogAskUser::DialogAskUser(DialogRunner run) : m_run(std::move(run)) {}

void DialogAskUser::inform(QWidget* owner, const QString& title, const QString& text, Icon icon)
{
    QMessageBox box(owner);
    box.setWindowTitle(title);
    box.setText(text);
    // Message boxes otherwise guess the format, and a text containing something like "<b>" could
    // be shown as markup instead of literally.
    box.setTextFormat(Qt::PlainText);
    box.setIcon(icon == Icon::Error     ? QMessageBox::Critical
                : icon == Icon::Warning ? QMessageBox::Warning
                                        : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool DialogAskUser::confirm(QWidget* owner, const QString& title, const QString& text)
{
    QMessageBox box(owner);
    box.setWindowTitle(title);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Warning);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    // No is the only button with a rejecting role, so Qt also uses it for Escape and for closing
    // the box; both give false.
    return box.exec() == QMessageBox::Yes;
}

AskUser::SaveAnswer DialogAskUser::askSaveChanges(QWidget* owner, const QString& title,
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
    // Cancel, Escape and closing the box arrive here, so an unclear answer never discards edits.
    default:
        return SaveAnswer::Cancel;
    }
}

std::optional<int> DialogAskUser::choose(QWidget* owner, const QString& title, const QString& text,
                                         const QStringList& choices, int defaultChoice)
{
    QMessageBox box(owner);
    box.setWindowTitle(title);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(QMessageBox::Question);
    // Kept in the order of `choices`, so that a button's position here is the index to return. The
    // box owns the buttons.
    std::vector<QPushButton*> buttons;
    for (const QString& choice : choices)
        buttons.push_back(box.addButton(choice, QMessageBox::AcceptRole));
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setEscapeButton(cancel);
    // The sign is tested before the cast, which would turn -1 into a huge index. An index out of
    // range leaves the default to Qt.
    if (defaultChoice >= 0 && std::size_t(defaultChoice) < buttons.size())
        box.setDefaultButton(buttons[std::size_t(defaultChoice)]);
    box.exec();
    // The result of exec() does not identify custom buttons, so the clicked one is found by
    // pointer. With choices A and B, clicking B matches at i = 1 and returns 1; Cancel is not in
    // the vector and falls through to nullopt.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i])
            return int(i);
    }
    return std::nullopt;
}

QString DialogAskUser::chooseOpenFile(QWidget* owner, const FileRequest& request)
{
    DialogSetup setup;
    setup.mode = QFileDialog::AcceptOpen;
    setup.title = request.title;
    setup.directory = request.initialDir;
    setup.nameFilters = toNameFilters(request.filter);
    // Before any remembered choice this is 0 too, which leaves the dialog on its first filter.
    setup.filterIndex = request.rememberFilter ? m_rememberedFilter : 0;
    setup.defaultSuffix = toDefaultSuffix(request.defaultExtension);
    setup.flags = request.flags;
    const DialogOutcome outcome = runFileDialog(owner, setup, m_run);
    // A cancelled dialog reports entry 0, so storing it would lose the remembered one. Requests
    // that don't remember leave the stored entry alone.
    if (request.rememberFilter && !outcome.path.isEmpty())
        m_rememberedFilter = outcome.filterIndex;
    return outcome.path;
}

QString DialogAskUser::chooseSaveFile(QWidget* owner, const FileRequest& request)
{
    // The system's own save dialog, which asks before replacing a file.
    return QFileDialog::getSaveFileName(owner, request.title, request.initialDir,
                                        toNameFilters(request.filter).join(QStringLiteral(";;")));
}

QString DialogAskUser::chooseFolder(QWidget* owner, const QString& title, const QString& start)
{
    return QFileDialog::getExistingDirectory(owner, title, start);
}

std::optional<QColor> DialogAskUser::chooseColor(QWidget* owner, const QColor& initial,
                                                 const QString& title)
{
    const QColor chosen = QColorDialog::getColor(initial, owner, title);
    // An invalid colour is how QColorDialog reports cancelling.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

bool DialogAskUser::reviewChanges(QWidget* owner, const QString& title, const QString& summary,
                                  const QStringList& lines, const QString& acceptText)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* heading = new QLabel(summary, &dialog);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    auto* list = new QPlainTextEdit(lines.join(QLatin1Char('\n')), &dialog);
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setMinimumSize(480, 280);
    layout->addWidget(list);
    // Close has the reject role, so a dialog that only shows its lines can end only in rejection
    // and returns false.
    auto* buttons =
        new QDialogButtonBox(acceptText.isEmpty() ? QDialogButtonBox::Close
                                                  : QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                             &dialog);
    // The Ok button exists only in the asking form; button() would return null otherwise. Changing
    // its text keeps its accept role.
    if (!acceptText.isEmpty())
        buttons->button(QDialogButtonBox::Ok)->setText(acceptText);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace morvane
