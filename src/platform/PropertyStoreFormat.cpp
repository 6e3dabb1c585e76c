// The file form of a property store, one entry per line after a header line:
//   morvane-properties 1
//   tabheight = integer 22
//   tabtext1 = text "MAIN STATS"
//   font = font "Verdana" 8.25 400 0 0 0      (family, points, weight, italic, underline, strike)
//   tabpicture1 = picture Qk02AwAAAAAAADYAAAAoAAAA...   (base64 of the image file)
// Texts are UTF-8 between double quotes with \" \\ \n \r \t and \uXXXX escapes, so any text,
// unpaired surrogates included, comes back exactly. Blank lines and lines starting with '#' are
// skipped when reading.
#include "platform/PropertyStore.h"

#include <QList>
#include <QLocale>
#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace morvane {

namespace {

// Compared byte for byte when reading, apart from a final carriage return, so even a trailing
// space makes the file unreadable.
const QByteArray kHeader = QByteArrayLiteral("morvane-properties 1");

// The one-letter escapes of a quoted text: the letter after the backslash, the character it is.
constexpr std::array<std::pair<char16_t, char16_t>, 5> kEscapes = {
    {{u'"', u'"'}, {u'\\', u'\\'}, {u'n', u'\n'}, {u'r', u'\r'}, {u't', u'\t'}}};

// One table serves both directions: byLetter matches the letter after a backslash when reading,
// otherwise the character itself when writing. An escape added to the table thus works for quote
// and unquote alike.
const std::pair<char16_t, char16_t>* findEscape(char16_t c, bool byLetter)
{
    const auto* found = std::find_if(kEscapes.begin(), kEscapes.end(), [&](const auto& e) {
        return (byLetter ? e.first : e.second) == c;
    });
    return found == kEscapes.end() ? nullptr : found;
}

// The result never contains a line break, which fromText needs because it splits the file into
// lines before it looks at any quotes.
QString quote(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (const auto* escape = findEscape(u, false)) {
            out += u'\\';
            out += QChar(escape->first);
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // A complete surrogate pair is copied as two units at once; taken singly, each half
            // would be escaped below.
            out += c;
            out += text[++i];
        } else if (u < 0x20 || u == 0x7F || c.isSurrogate()) {
            out += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QChar(u'0'));
        } else {
            out += c;
        }
    }
    out += u'"';
    return out;
}

// Reads a quoted text at the start of `in` (from `pos`); moves pos behind the closing quote.
std::optional<QString> unquote(const QString& in, qsizetype& pos)
{
    if (pos >= in.size() || in[pos] != u'"') {
        return std::nullopt;
    }
    QString out;
    for (++pos; pos < in.size(); ++pos) {
        const QChar c = in[pos];
        if (c == u'"') {
            ++pos;
            return out;
        }
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++pos >= in.size()) {
            return std::nullopt;
        }
        if (const auto* escape = findEscape(in[pos].unicode(), true)) {
            out += QChar(escape->second);
            continue;
        }
        // pos stands on the 'u', so the digits lie at pos + 1 to pos + 4, and the last of them
        // must still be inside the text.
        if (in[pos] != u'u' || pos + 4 >= in.size()) {
            return std::nullopt;
        }
        bool ok = false;
        const uint code = in.mid(pos + 1, 4).toUInt(&ok, 16);
        if (!ok) {
            return std::nullopt;
        }
        out += QChar(char16_t(code));
        // Moves to the last digit; the loop's own increment then steps past it.
        pos += 4;
    }
    // The text ended without a closing quote.
    return std::nullopt;
}

// Writes the kind, a space and the payload, which parseValue takes apart again. The picture branch
// needs a non-null picture, as WriteProperty ensures for stored entries.
QString formatValue(const PropertyStore::Value& value)
{
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        return QStringLiteral("integer ") + QString::number(*i);
    }
    if (const auto* t = std::get_if<QString>(&value)) {
        return QStringLiteral("text ") + quote(*t);
    }
    if (const auto* f = std::get_if<QFont>(&value)) {
        // A font set by pixel size has no point size; at 96 dpi 4 pixels are 3 points.
        const double points = f->pointSizeF() > 0 ? f->pointSizeF() : f->pixelSize() * 0.75;
        // The points are written in the shortest form that reads back as the same double, so 8.25
        // stays 8.25.
        return QStringLiteral("font %1 %2 %3 %4 %5 %6")
            .arg(quote(f->family()), QString::number(points, 'g', QLocale::FloatingPointShortest))
            .arg(f->weight())
            .arg(int(f->italic()))
            .arg(int(f->underline()))
            .arg(int(f->strikeOut()));
    }
    const auto& picture = std::get<PropertyStore::PictureRef>(value);
    return QStringLiteral("picture ") + QString::fromLatin1(picture->fileData().toBase64());
}

std::optional<bool> parseFlag(const QString& s)
{
    if (s == u"0") {
        return false;
    }
    if (s == u"1") {
        return true;
    }
    return std::nullopt;
}

std::optional<QFont> parseFont(const QString& payload)
{
    qsizetype pos = 0;
    auto family = unquote(payload, pos);
    if (!family) {
        return std::nullopt;
    }
    // unquote has left pos behind the closing quote, so spaces inside the family name do not add
    // parts here.
    const QStringList parts = payload.mid(pos).split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 5) {
        return std::nullopt;
    }
    bool okSize = false;
    bool okWeight = false;
    const double points = parts[0].toDouble(&okSize);
    const int weight = parts[1].toInt(&okWeight);
    const auto italic = parseFlag(parts[2]);
    const auto underline = parseFlag(parts[3]);
    const auto strike = parseFlag(parts[4]);
    // !(points > 0) also refuses NaN, which a test for points <= 0 would let through. The weight
    // must fit QFont's range of 1 to 1000.
    if (!okSize || !(points > 0) || points > 1e4 || !okWeight || weight < 1 || weight > 1000 ||
        !italic || !underline || !strike) {
        return std::nullopt;
    }
    QFont font(*family);
    font.setPointSizeF(points);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(*italic);
    font.setUnderline(*underline);
    font.setStrikeOut(*strike);
    return font;
}

// Kinds are matched with regard to case, and an unknown one gives none, which makes fromText
// refuse the whole file.
std::optional<PropertyStore::Value> parseValue(const QString& kind, const QString& payload)
{
    if (kind == u"integer") {
        bool ok = false;
        const qlonglong v = payload.toLongLong(&ok, 10);
        // toLongLong accepts a plus sign and surrounding spaces; these checks refuse both, so -5
        // is read but +5 is not.
        if (!ok || payload.startsWith(u'+') || payload.contains(u' ') ||
            v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return PropertyStore::Value{static_cast<std::int32_t>(v)};
    }
    if (kind == u"text") {
        qsizetype pos = 0;
        auto text = unquote(payload, pos);
        // Nothing may follow the closing quote: "a" b is refused, not cut to a.
        if (!text || pos != payload.size()) {
            return std::nullopt;
        }
        return PropertyStore::Value{*text};
    }
    if (kind == u"font") {
        if (auto font = parseFont(payload)) {
            return PropertyStore::Value{*font};
        }
        return std::nullopt;
    }
    if (kind == u"picture") {
        // Without the abort option the decoder skips invalid characters, and damaged data could
        // pass as a shorter file.
        auto decoded = QByteArray::fromBase64Encoding(payload.toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            return std::nullopt;
        }
        // Valid base64 is not enough: the bytes must also decode as one of the supported image
        // formats.
        if (auto picture = Picture::fromData(*decoded)) {
            return PropertyStore::Value{picture};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// The line breaks added here are the only ones in the output: keys cannot hold any, quoted texts
// escape them and the base64 has none.
QByteArray PropertyStore::toText() const
{
    QByteArray out = kHeader + '\n';
    for (const Entry& entry : m_entries) {
        out += (entry.key + QStringLiteral(" = ") + formatValue(entry.value)).toUtf8();
        out += '\n';
    }
    return out;
}

// Stops at the first bad line and gives no store at all, never a partly filled one. The header
// must be the first line that is neither blank nor a comment.
std::optional<PropertyStore> PropertyStore::fromText(const QByteArray& text, QString* error)
{
    const auto fail = [error](int line, const QString& why) -> std::optional<PropertyStore> {
        if (error) {
            *error = QStringLiteral("line %1: %2").arg(line).arg(why);
        }
        return std::nullopt;
    };
    const QList<QByteArray> lines = text.split('\n');
    bool headerSeen = false;
    PropertyStore store;
    int number = 0;
    for (QByteArray raw : lines) {
        // Skipped lines count too, so the number in an error matches the line shown in an editor.
        ++number;
        // A file with CRLF line ends leaves a carriage return on each line, which would make the
        // header comparison fail.
        if (raw.endsWith('\r')) {
            raw.chop(1);
        }
        if (raw.trimmed().isEmpty() || raw.startsWith('#')) {
            continue;
        }
        if (!headerSeen) {
            if (raw != kHeader) {
                return fail(number, QStringLiteral("not a property store"));
            }
            headerSeen = true;
            continue;
        }
        const QString line = QString::fromUtf8(raw);
        const qsizetype eq = line.indexOf(QStringLiteral(" = "));
        // -1 means no separator and 0 an empty key. The first " = " is the right one, as a valid
        // key has no spaces; any later one belongs to the value, as in note = text "a = b".
        if (eq <= 0) {
            return fail(number, QStringLiteral("expected \"key = kind value\""));
        }
        const QString key = line.left(eq);
        const QString rest = line.mid(eq + 3);
        // Only the first space splits: "integer 22" gives the kind integer and the payload 22,
        // while a quoted text keeps its own spaces.
        const qsizetype space = rest.indexOf(u' ');
        if (space <= 0) {
            return fail(number, QStringLiteral("expected a kind and a value"));
        }
        const auto value = parseValue(rest.left(space), rest.mid(space + 1));
        if (!value) {
            return fail(number, QStringLiteral("unreadable value for \"%1\"").arg(key));
        }
        // find has to come first, because WriteProperty would silently replace the earlier value.
        // Font and font count as the same key.
        if (store.find(key) || !store.WriteProperty(key, *value)) {
            return fail(number, QStringLiteral("bad or repeated key \"%1\"").arg(key));
        }
    }
    // Reached by an empty text or one with only blank and comment lines.
    if (!headerSeen) {
        return fail(number, QStringLiteral("not a property store"));
    }
    return store;
}

} // namespace morvane
