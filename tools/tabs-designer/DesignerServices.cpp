/*
 * Fills a DesignerServices with functions that open real dialogs and wait for the user. Each
 * function turns its dialog's result into the plain answer the caller expects, with cancelling as
 * an empty path, no colour or UnsavedAnswer::Cancel. The picture dialog alone keeps state between
 * calls, in the record passed in.
 */
#include "DesignerServices.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace morvane {

namespace {

const QString kLayoutFilter = QStringLiteral("Tab strip layouts (*.xpTabs);;All files (*)");
const QString kCaption = QStringLiteral("Tab Strip Designer");

// Questions belong to the window the user is working in: the sheet or the main window.
QWidget* owner()
{
    // This is looked up when a question is asked, not when the services are made, so the owner
    // follows the user from window to window. It is null while no window of the program is active.
    return QApplication::activeWindow();
}

} // namespace

DesignerServices interactiveServices(mCommonDialog::DialogRecord& pictureDialog)
{
    DesignerServices s;
    s.showMessage = [](const QString& text) {
        QMessageBox box(QMessageBox::Warning, kCaption, text, QMessageBox::Ok, owner());
        // The messages quote paths and typed values, which must show as typed, not as markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    s.showOpenDialog = [&pictureDialog](const QString& title, const QString& filter,
                                        const QString& defaultExtension) {
        return mCommonDialog::ShowOpenDialog(pictureDialog, title, filter, defaultExtension);
    };
    s.chooseColor = [](const QColor& initial, const QString& title) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(initial, owner(), title);
        // QColorDialog reports a cancelled choice as an invalid colour.
        if (!c.isValid()) {
            return std::nullopt;
        }
        return c;
    };
    s.chooseLayoutToOpen = []() {
        return QFileDialog::getOpenFileName(owner(), QStringLiteral("Open Layout"), QString(),
                                            kLayoutFilter);
    };
    s.chooseLayoutToSave = [](const QString& current) {
        return QFileDialog::getSaveFileName(owner(), QStringLiteral("Save Layout As"), current,
                                            kLayoutFilter);
    };
    s.askSaveChanges = []() {
        const auto answer = QMessageBox::question(
            owner(), kCaption, QStringLiteral("The layout has changed. Save the changes?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        if (answer == QMessageBox::Save) {
            return UnsavedAnswer::Save;
        }
        // Whatever is neither Save nor Discard counts as Cancel, so dismissing the box never gives
        // up the changes.
        return answer == QMessageBox::Discard ? UnsavedAnswer::Discard : UnsavedAnswer::Cancel;
    };
    return s;
}

} // namespace morvane
