// The characters for which a control receives access-key presses: Alt plus the character,
// anywhere in the control's window, as with the mnemonics of labels and buttons.
#pragma once

#include <QString>
#include <functional>
#include <vector>

class QShortcut;
class QWidget;

namespace morvane {

class AccessKeySet
{
public:
    // `onPress` receives the character of the key that was pressed, as it stands in the set.
    AccessKeySet(QWidget* owner, std::function<void(char16_t)> onPress);
    ~AccessKeySet();
    AccessKeySet(const AccessKeySet&) = delete;
    AccessKeySet& operator=(const AccessKeySet&) = delete;

    // Replaces the set; every character becomes one key (repeats are kept once).
    void setKeys(const QString& keys);
    const QString& keys() const { return m_keys; }

private:
    QWidget* m_owner;
    std::function<void(char16_t)> m_onPress;
    QString m_keys;
    std::vector<QShortcut*> m_shortcuts; // children of the owner
};

} // namespace morvane
