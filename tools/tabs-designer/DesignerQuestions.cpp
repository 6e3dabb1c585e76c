/*
 * Builds the designer's file requests and messages and hands them to the AskUser it is given, so
 * no dialog is opened here directly. Each function turns the widget it gets into its top-level
 * window as owner, and passes the answer back unchanged, an empty path included.
 */
#include "DesignerQuestions.h"

#include "dialogs/FileDialog.h"

#include <QWidget>

namespace morvane::designer {

namespace {

// Labels and patterns alternate between the bars: "Tab strip layouts" goes with *.xpTabs, "All
// files" with *.
const QString kLayoutFilter = QStringLiteral("Tab strip layouts|*.xpTabs|All files|*");
const QString kCaption = QStringLiteral("Tab Strip Designer");

// Questions belong to the window the user is working in: the sheet or the main window.
QWidget* ownerOf(QWidget* over)
{
    // A page inside the sheet yields the sheet's window; without a widget the question has no
    // owner.
    return over != nullptr ? over->window() : nullptr;
}

} // namespace

void tell(AskUser& ask, QWidget* over, const QString& text)
{
    ask.inform(ownerOf(over), kCaption, text, AskUser::Icon::Warning);
}

QString choosePicture(AskUser& ask, QWidget* over)
{
    FileRequest request;
    request.title = QStringLiteral("Load Picture");
    request.filter = QStringLiteral("All Picture Files|*.bmp;*.ico;*.gif");
    request.flags = DialogFlags::kHideReadOnly;
    request.defaultExtension = QStringLiteral("*.*");
    request.rememberFilter = true;
    return ask.chooseOpenFile(ownerOf(over), request);
}

QString chooseLayoutToOpen(AskUser& ask, QWidget* over)
{
    FileRequest request;
    request.title = QStringLiteral("Open Layout");
    request.filter = kLayoutFilter;
    request.flags = DialogFlags::kFileMustExist;
    return ask.chooseOpenFile(ownerOf(over), request);
}

QString chooseLayoutToSave(AskUser& ask, QWidget* over, const QString& current)
{
    FileRequest request;
    request.title = QStringLiteral("Save Layout As");
    request.initialDir = current;
    request.filter = kLayoutFilter;
    return ask.chooseSaveFile(ownerOf(over), request);
}

AskUser::SaveAnswer askSaveLayout(AskUser& ask, QWidget* over)
{
    return ask.askSaveChanges(ownerOf(over), kCaption,
                              QStringLiteral("The layout has changed. Save the changes?"));
}

} // namespace morvane::designer
