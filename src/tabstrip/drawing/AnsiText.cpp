#include "AnsiText.h"

#include <algorithm>
#include <array>

namespace morvane {

namespace {

// The characters of bytes 0x80 to 0x9F, sorted; the unassigned bytes 0x81, 0x8D, 0x8F, 0x90 and
// 0x9D stand for the control characters of the same number.
constexpr std::array<char16_t, 32> kUpperControls = {
    0x0081, 0x008D, 0x008F, 0x0090, 0x009D, 0x0152, 0x0153, 0x0160, 0x0161, 0x0178, 0x017D,
    0x017E, 0x0192, 0x02C6, 0x02DC, 0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D,
    0x201E, 0x2020, 0x2021, 0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2122};

bool inCodePage(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return true;
    }
    return std::binary_search(kUpperControls.begin(), kUpperControls.end(), c);
}

} // namespace

QString ToAnsiText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            out += u'?';
        } else if (inCodePage(c.unicode())) {
            out += c;
        } else {
            out += u'?';
        }
    }
    return out;
}

} // namespace morvane
