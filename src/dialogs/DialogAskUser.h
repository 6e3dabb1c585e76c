// The AskUser of the program: message boxes, the common file dialogs, Qt's folder and colour
// choosers, and a dialog listing changes.
#pragma once

#include "AskUser.h"
#include "FileDialog.h"

namespace morvane {

class DialogAskUser : public AskUser
{
public:
    // `run` shows each file dialog; tests answer it instead.
    explicit DialogAskUser(DialogRunner run = runDialogModal);

    void inform(QWidget* owner, const QString& title, const QString& text, Icon icon) override;
    bool confirm(QWidget* owner, const QString& title, const QString& text) override;
    SaveAnswer askSaveChanges(QWidget* owner, const QString& title, const QString& text) override;
    std::optional<int> choose(QWidget* owner, const QString& title, const QString& text,
                              const QStringList& choices, int defaultChoice) override;
    QString chooseOpenFile(QWidget* owner, const FileRequest& request) override;
    QString chooseSaveFile(QWidget* owner, const FileRequest& request) override;
    QString chooseFolder(QWidget* owner, const QString& title, const QString& start) override;
    std::optional<QColor> chooseColor(QWidget* owner, const QColor& initial,
                                      const QString& title) override;
    bool reviewChanges(QWidget* owner, const QString& title, const QString& summary,
                       const QStringList& lines, const QString& acceptText) override;

private:
    DialogRunner m_run;
    int m_rememberedFilter = 0; // 1-based entry the last remembering request was left on
};

} // namespace morvane
