/*
 * Turns a string of characters into Alt shortcuts owned by the widget, which report back through
 * m_onPress. Each setKeys call drops the previous shortcuts before it builds new ones.
 */
#include "AccessKeySet.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace morvane {

AccessKeySet::AccessKeySet(QWidget* owner, std::function<void(char16_t)> onPress)
    : m_owner(owner), m_onPress(std::move(onPress))
{}

AccessKeySet::~AccessKeySet() = default; // the shortcuts go with their owner

void AccessKeySet::setKeys(const QString& keys)
{
    for (QShortcut* shortcut : m_shortcuts) {
        // Deleting a shortcut also unregisters its key, so the old set can't compete with the new
        // one.
        delete shortcut;
    }
    m_shortcuts.clear();
    m_keys = keys;

    QString seen;
    for (const QChar ch : keys) {
        if (seen.contains(ch)) {
            continue;
        }
        seen.append(ch);
        // Qt's key codes for printable characters are their upper-case code points.
        const int key = static_cast<int>(ch.toUpper().unicode());
        auto* shortcut =
            new QShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key))), m_owner);
        shortcut->setContext(Qt::WindowShortcut);
        // The character is reported as given, not as the upper-case key: "f" registers Alt+F but
        // passes 'f' on.
        const char16_t code = ch.unicode();
        QObject::connect(shortcut, &QShortcut::activated, m_owner,
                         [this, code] { m_onPress(code); });
        m_shortcuts.push_back(shortcut);
    }
}

} // namespace morvane
