// The one way the program asks its user anything: messages, questions, file, folder and colour
// choosers, and a list of changes to accept. The windows and the tab strip designer hold one
// AskUser; tests hand in the recording fake of tests/support instead of a person (a modal box
// would block a test).
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>

class QWidget;

namespace morvane {

// What a file chooser is asked for.
struct FileRequest
{
    FileRequest() = default;
    FileRequest(QString title, QString initialDir, QString filter, std::uint32_t flags = 0)
        : title(std::move(title)), initialDir(std::move(initialDir)), filter(std::move(filter)),
          flags(flags)
    {}

    QString title;
    QString initialDir; // a save chooser may name the file too; empty: the chooser's own start
    // "description|patterns|description|patterns…", patterns separated by ";"
    QString filter;
    std::uint32_t flags = 0;  // DialogFlags
    QString defaultExtension; // appended to a typed name without one; empty: none
    // Start on the filter entry the previous such request was left on (the designer's picture
    // dialog); otherwise every request starts afresh.
    bool rememberFilter = false;
};

class AskUser
{
public:
    enum class Icon
    {
        None,
        Warning,
        Error
    };

    enum class SaveAnswer
    {
        Save,
        Discard,
        Cancel
    };

    virtual ~AskUser() = default;

    // An OK-only box; returns when it is closed.
    virtual void inform(QWidget* owner, const QString& title, const QString& text, Icon icon) = 0;

    // A warning that asks Yes or No, No being the default. True when the answer is Yes.
    virtual bool confirm(QWidget* owner, const QString& title, const QString& text) = 0;

    // Asks what to do with unsaved edits: Save (the default, Return), Discard, or Cancel
    // (Escape, and closing the box).
    virtual SaveAnswer askSaveChanges(QWidget* owner, const QString& title,
                                      const QString& text) = 0;

    // Asks the user to pick one of `choices` (button texts, access keys marked with "&"), with
    // a Cancel beside them. Return takes `defaultChoice`; Escape, Cancel and closing the box
    // give nullopt. Otherwise the index of the choice.
    virtual std::optional<int> choose(QWidget* owner, const QString& title, const QString& text,
                                      const QStringList& choices, int defaultChoice) = 0;

    // A file to read, or to write; the chosen full path, or empty when the user cancelled.
    virtual QString chooseOpenFile(QWidget* owner, const FileRequest& request) = 0;
    virtual QString chooseSaveFile(QWidget* owner, const FileRequest& request) = 0;

    // A folder, starting in `start`; empty when the user cancelled.
    virtual QString chooseFolder(QWidget* owner, const QString& title, const QString& start) = 0;

    // A colour, starting at `initial`; nullopt when the user cancelled.
    virtual std::optional<QColor> chooseColor(QWidget* owner, const QColor& initial,
                                              const QString& title) = 0;

    // Lists changes or differences under their summary. With `acceptText` (an import's "Enter
    // the Changes") it asks, and true is that answer; without, it only shows them.
    virtual bool reviewChanges(QWidget* owner, const QString& title, const QString& summary,
                               const QStringList& lines, const QString& acceptText) = 0;
};

} // namespace morvane
