#include "platform/DrawText.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <limits>
#include <vector>

namespace morvane {

namespace {

// A line of laid-out text and which of its characters carry the access-key underline.
struct Line
{
    QString text;
    std::vector<qsizetype> underlined;
};

// Removes the prefix marks; `underlined` receives the positions (in the result) that follow one.
QString stripPrefixes(const QString& text, std::vector<qsizetype>& underlined)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
            continue;
        }
        if (i + 1 >= text.size()) {
            break; // a last lone "&" marks nothing
        }
        if (text[i + 1] != u'&') {
            underlined.push_back(out.size());
        }
        out += text[++i];
    }
    return out;
}

// Splits at line breaks (unless single line), keeping the underline positions with their line.
std::vector<Line> splitParagraphs(const QString& text, const std::vector<qsizetype>& underlined,
                                  bool singleLine)
{
    std::vector<Line> lines(1);
    qsizetype next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!singleLine && (c == u'\r' || c == u'\n')) {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            lines.emplace_back();
            continue;
        }
        while (next < qsizetype(underlined.size()) && underlined[std::size_t(next)] < i) {
            ++next;
        }
        if (next < qsizetype(underlined.size()) && underlined[std::size_t(next)] == i) {
            lines.back().underlined.push_back(lines.back().text.size());
        }
        lines.back().text += c;
    }
    return lines;
}

// Breaks one line into lines no wider than `width` at spaces; the spaces at a break vanish.
void wrapLine(const Line& line, int width, const QFontMetrics& fm, std::vector<Line>& out)
{
    const QString& t = line.text;
    qsizetype start = 0;
    while (true) {
        // The longest run from `start` that ends before a space (or at the end) and fits.
        qsizetype end = -1;
        qsizetype pos = start;
        while (pos <= t.size()) {
            qsizetype wordEnd = pos;
            while (wordEnd < t.size() && t[wordEnd] != u' ') {
                ++wordEnd;
            }
            if (end >= 0 && fm.horizontalAdvance(t.mid(start, wordEnd - start)) > width) {
                break;
            }
            end = wordEnd; // the first word always stays, however wide
            if (wordEnd >= t.size()) {
                break;
            }
            pos = wordEnd + 1;
            while (pos < t.size() && t[pos] == u' ') {
                ++pos;
            }
            if (pos >= t.size()) {
                break; // trailing spaces end the line
            }
        }
        Line piece;
        piece.text = t.mid(start, end - start);
        for (qsizetype u : line.underlined) {
            if (u >= start && u < end) {
                piece.underlined.push_back(u - start);
            }
        }
        out.push_back(std::move(piece));
        qsizetype next = end;
        while (next < t.size() && t[next] == u' ') {
            ++next;
        }
        if (next >= t.size()) {
            return;
        }
        start = next;
    }
}

} // namespace

std::int32_t DrawText(DeviceContext& dc, const QString& text, Rect& rc, std::uint32_t format)
{
    const bool singleLine = format & DT_SINGLELINE;
    if (text.isEmpty()) {
        if (format & DT_CALCRECT) {
            rc.right = rc.left;
            rc.bottom = rc.top;
        }
        return 0;
    }
    // Measured against the context's bitmap where there is one, so that point sizes come out as
    // they will be drawn.
    QFont font = dc.font;
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics fm = dc.bitmap ? QFontMetrics(font, &dc.bitmap->pixels) : QFontMetrics(font);

    std::vector<qsizetype> underlined;
    const QString plain = (format & DT_NOPREFIX) ? text : stripPrefixes(text, underlined);
    std::vector<Line> paragraphs = splitParagraphs(plain, underlined, singleLine);
    std::vector<Line> lines;
    if ((format & DT_WORDBREAK) && !singleLine) {
        const int width = int(std::clamp<std::int64_t>(std::int64_t{rc.right} - rc.left, 0,
                                                       std::numeric_limits<int>::max()));
        for (const Line& p : paragraphs) {
            wrapLine(p, width, fm, lines);
        }
    } else {
        lines = std::move(paragraphs);
    }

    const int lineHeight = fm.height();
    const std::int64_t textHeight = std::int64_t{lineHeight} * std::int64_t(lines.size());
    int widest = 0;
    std::vector<int> widths;
    for (const Line& line : lines) {
        widths.push_back(fm.horizontalAdvance(line.text));
        widest = std::max(widest, widths.back());
    }

    std::int64_t top = rc.top;
    if (singleLine && (format & DT_VCENTER)) {
        top = rc.top + (std::int64_t{rc.bottom} - rc.top - lineHeight) / 2;
    } else if (singleLine && (format & DT_BOTTOM)) {
        top = std::int64_t{rc.bottom} - lineHeight;
    }
    const bool fromTop = !(singleLine && (format & (DT_VCENTER | DT_BOTTOM)));
    const std::int32_t result = ClampToInt32(fromTop ? textHeight : top + textHeight - rc.top);

    if (format & DT_CALCRECT) {
        rc.right = SaturatingAdd(rc.left, widest);
        rc.bottom = ClampToInt32(std::int64_t{rc.top} + textHeight);
        return result;
    }
    const bool clipped = !(format & DT_NOCLIP);
    if (!dc.bitmap || (clipped && rc.isEmpty())) {
        return result;
    }

    QImage& image = dc.bitmap->pixels;
    QPainter painter(&image);
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    const QRect imageRect = image.rect();
    if (clipped) {
        const auto clampToImage = [](std::int64_t v, int hi) {
            return int(std::clamp<std::int64_t>(v, -1, std::int64_t{hi} + 1));
        };
        const int l = clampToImage(rc.left, image.width());
        const int t = clampToImage(rc.top, image.height());
        const int r = clampToImage(rc.right, image.width());
        const int b = clampToImage(rc.bottom, image.height());
        painter.setClipRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)) & imageRect);
    }
    const QColor textColor = QColor::fromRgb(DeviceColor(dc, dc.textColor));
    const QColor backColor = QColor::fromRgb(DeviceColor(dc, dc.bkColor));
    std::int64_t y = top;
    for (std::size_t i = 0; i < lines.size(); ++i, y += lineHeight) {
        if (y > imageRect.bottom() + 1 || y + lineHeight < 0) {
            continue;
        }
        std::int64_t x = rc.left;
        if (format & DT_CENTER) {
            x = rc.left + (std::int64_t{rc.right} - rc.left - widths[i]) / 2;
        } else if (format & DT_RIGHT) {
            x = std::int64_t{rc.right} - widths[i];
        }
        if (x > imageRect.right() + 1 || x + widths[i] < 0) {
            continue;
        }
        const int ix = int(x);
        const int iy = int(y);
        if (dc.bkMode == OPAQUE) {
            painter.fillRect(QRect(ix, iy, widths[i], lineHeight), backColor);
        }
        painter.setPen(textColor);
        painter.drawText(QPoint(ix, iy + fm.ascent()), lines[i].text);
        for (qsizetype u : lines[i].underlined) {
            const int ux = ix + fm.horizontalAdvance(lines[i].text.left(u));
            const int uw = fm.horizontalAdvance(lines[i].text.mid(u, 1));
            const int uy =
                iy + std::min(fm.ascent() + std::max(fm.underlinePos(), 1), lineHeight - 1);
            painter.fillRect(QRect(ux, uy, uw, 1), textColor);
        }
    }
    return result;
}

} // namespace morvane
