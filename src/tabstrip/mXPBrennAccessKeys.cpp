#include "mXPBrennAccessKeys.h"

namespace morvane::mXPBrenn {

namespace {

// The lower-cased character at index i, or nothing when i is past the end.
std::optional<char16_t> keyAt(const QString& caption, qsizetype i)
{
    if (i >= caption.size()) {
        return std::nullopt;
    }
    return caption.at(i).toLower().unicode();
}

} // namespace

std::optional<char16_t> ExtractAccessKey(const QString& caption)
{
    const QChar amp(u'&');
    const qsizetype p = caption.indexOf(amp);
    if (p < 0 || p + 1 >= caption.size()) {
        return std::nullopt;
    }
    if (caption.at(p + 1) != amp) {
        return keyAt(caption, p + 1);
    }
    // "&&" is a literal ampersand: the key can only be behind the next single "&".
    const qsizetype q = caption.indexOf(amp, p + 2);
    if (q < 0 || q + 1 >= caption.size() || caption.at(q + 1) == amp) {
        return std::nullopt;
    }
    return keyAt(caption, q + 1);
}

} // namespace morvane::mXPBrenn
