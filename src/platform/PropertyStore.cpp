/*
 * Keeps the values in a vector and finds them by a linear search on the lower-cased key.
 * WriteProperty is where keys are held valid and unique and pictures non-null, which the file form
 * relies on when it writes keys unquoted and dereferences pictures. The readers go through find
 * and convert only between integers and texts. Saving and loading add file handling and error
 * texts around toText and fromText.
 */
#include "platform/PropertyStore.h"

#include <QFile>
#include <QSaveFile>
#include <limits>

namespace morvane {

namespace {

// ASCII only, without space, '=' or '#', so a key can neither hold the separator of its line in
// the file nor turn that line into a comment.
bool isKeyChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
           u == u'_' || u == u'.' || u == u'-';
}

bool isValidKey(const QString& key)
{
    if (key.isEmpty()) {
        return false;
    }
    for (QChar c : key) {
        if (!isKeyChar(c)) {
            return false;
        }
    }
    return true;
}

// Parsed in 64 bits first, so 2147483648 is seen as out of range instead of wrapping to a negative
// number.
std::optional<std::int32_t> parseInteger(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok, 10);
    if (!ok || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(v);
}

// Pictures are compared by their file bytes, so two separately decoded copies are equal; fonts by
// the listed attributes only.
bool sameValue(const PropertyStore::Value& a, const PropertyStore::Value& b)
{
    // The integer 5 and the text "5" differ here, although ReadInteger gives 5 for both.
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* pa = std::get_if<PropertyStore::PictureRef>(&a)) {
        const auto& pb = std::get<PropertyStore::PictureRef>(b);
        return (*pa && pb) ? (*pa)->fileData() == pb->fileData() : *pa == pb;
    }
    if (const auto* fa = std::get_if<QFont>(&a)) {
        const auto& fb = std::get<QFont>(b);
        return fa->family() == fb.family() && fa->pointSizeF() == fb.pointSizeF() &&
               fa->weight() == fb.weight() && fa->italic() == fb.italic() &&
               fa->underline() == fb.underline() && fa->strikeOut() == fb.strikeOut();
    }
    return a == b;
}

} // namespace

bool PropertyStore::WriteProperty(const QString& name, Value value)
{
    if (!isValidKey(name)) {
        return false;
    }
    if (const auto* picture = std::get_if<PictureRef>(&value); picture && !*picture) {
        return false;
    }
    const QString key = name.toLower();
    for (Entry& entry : m_entries) {
        if (entry.key == key) {
            entry.value = std::move(value);
            return true;
        }
    }
    m_entries.push_back(Entry{key, std::move(value)});
    return true;
}

// The pointer leads into the entry vector; use it before the store is next written to, cleared or
// destroyed.
const PropertyStore::Value* PropertyStore::find(const QString& name) const
{
    const QString key = name.toLower();
    for (const Entry& entry : m_entries) {
        if (entry.key == key) {
            return &entry.value;
        }
    }
    return nullptr;
}

// The fallback covers a missing key only: a stored font, or the text "12a", gives none even when a
// fallback was passed.
std::optional<std::int32_t> PropertyStore::ReadInteger(const QString& name,
                                                       std::optional<std::int32_t> fallback) const
{
    const Value* v = find(name);
    if (!v) {
        return fallback;
    }
    if (const auto* i = std::get_if<std::int32_t>(v)) {
        return *i;
    }
    if (const auto* t = std::get_if<QString>(v)) {
        return parseInteger(*t);
    }
    return std::nullopt;
}

std::optional<QString> PropertyStore::ReadText(const QString& name,
                                               std::optional<QString> fallback) const
{
    const Value* v = find(name);
    if (!v) {
        return fallback;
    }
    if (const auto* t = std::get_if<QString>(v)) {
        return *t;
    }
    if (const auto* i = std::get_if<std::int32_t>(v)) {
        return QString::number(*i);
    }
    return std::nullopt;
}

std::optional<QFont> PropertyStore::ReadFont(const QString& name,
                                             std::optional<QFont> fallback) const
{
    const Value* v = find(name);
    if (!v) {
        return fallback;
    }
    if (const auto* f = std::get_if<QFont>(v)) {
        return *f;
    }
    return std::nullopt;
}

// A picture that is returned is never null, since WriteProperty refuses null ones.
std::optional<PropertyStore::PictureRef> PropertyStore::ReadPicture(const QString& name) const
{
    const Value* v = find(name);
    if (!v) {
        return std::nullopt;
    }
    if (const auto* p = std::get_if<PictureRef>(v)) {
        return *p;
    }
    return std::nullopt;
}

// Order counts: the same entries written in another order make an unequal store.
bool operator==(const PropertyStore& a, const PropertyStore& b)
{
    if (a.m_entries.size() != b.m_entries.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.m_entries.size(); ++i) {
        if (a.m_entries[i].key != b.m_entries[i].key ||
            !sameValue(a.m_entries[i].value, b.m_entries[i].value)) {
            return false;
        }
    }
    return true;
}

bool PropertyStore::saveToFile(const QString& path, QString* error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    const QByteArray text = toText();
    // QSaveFile writes to a temporary file that commit() puts in place of the target; returning
    // without a commit leaves the old file as it was.
    if (file.write(text) != text.size() || !file.commit()) {
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

std::optional<PropertyStore> PropertyStore::loadFromFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = file.errorString();
        }
        return std::nullopt;
    }
    // From here on a failure concerns the content, and the error names a line instead of a file
    // problem.
    return fromText(file.readAll(), error);
}

} // namespace morvane
