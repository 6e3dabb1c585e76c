// A property store: named integer, text, font and picture values in the order they were written,
// kept as a small human-readable text file (a control's stored settings). Keys are matched
// without regard to case and kept in lower case. Pictures are stored as the base64 of their
// image file's bytes, so a store is one self-contained file.
#pragma once

#include "platform/Picture.h"

#include <QByteArray>
#include <QFont>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace morvane {

class PropertyStore
{
public:
    using PictureRef = std::shared_ptr<const Picture>;
    using Value = std::variant<std::int32_t, QString, QFont, PictureRef>;
    struct Entry
    {
        QString key; // lower case
        Value value;
    };

    // Adds an entry at the end, or replaces the value of the entry with that key where it
    // stands. False, and nothing stored, for a key other than letters, digits, '_', '.' and '-',
    // or for a picture that is none.
    bool WriteProperty(const QString& name, Value value);

    // The readers: a missing key gives `fallback` (none without one); a value that cannot be
    // converted to the kind asked for gives none. An integer reads as text in decimal, and a
    // text that is a whole decimal number in the 32-bit range reads as an integer.
    std::optional<std::int32_t> ReadInteger(const QString& name,
                                            std::optional<std::int32_t> fallback = {}) const;
    std::optional<QString> ReadText(const QString& name,
                                    std::optional<QString> fallback = {}) const;
    std::optional<QFont> ReadFont(const QString& name, std::optional<QFont> fallback = {}) const;
    std::optional<PictureRef> ReadPicture(const QString& name) const;

    const Value* find(const QString& name) const;
    const std::vector<Entry>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

    // The file form; reading it back gives an equal store.
    QByteArray toText() const;
    // None for text that is not such a file; `error` then says which line and why.
    static std::optional<PropertyStore> fromText(const QByteArray& text, QString* error = nullptr);

    // Files and Qt resources (":/..."). Writing replaces the file only once all of it is written.
    bool saveToFile(const QString& path, QString* error = nullptr) const;
    static std::optional<PropertyStore> loadFromFile(const QString& path, QString* error = nullptr);

    friend bool operator==(const PropertyStore& a, const PropertyStore& b);

private:
    std::vector<Entry> m_entries;
};

} // namespace morvane
