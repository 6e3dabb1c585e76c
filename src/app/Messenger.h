// The message boxes the window shows, behind an interface so that tests can answer them
// instead of a user (a modal box would block a test).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace morvane {

class Messenger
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

    virtual ~Messenger() = default;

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
};

// The real boxes, QMessageBox.
class MessageBoxMessenger : public Messenger
{
public:
    void inform(QWidget* owner, const QString& title, const QString& text, Icon icon) override;
    bool confirm(QWidget* owner, const QString& title, const QString& text) override;
    SaveAnswer askSaveChanges(QWidget* owner, const QString& title, const QString& text) override;
    std::optional<int> choose(QWidget* owner, const QString& title, const QString& text,
                              const QStringList& choices, int defaultChoice) override;
};

} // namespace morvane
