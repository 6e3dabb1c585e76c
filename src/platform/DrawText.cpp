#include "platform/DrawText.h"

#include "common/Rounding.h"
#include "platform/DeviceScale.h"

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

QFont withSmoothing(QFont font, bool smooth)
{
    const int others = font.styleStrategy() & ~(QFont::PreferAntialias | QFont::NoAntialias);
    font.setStyleStrategy(
        QFont::StyleStrategy(others | (smooth ? QFont::PreferAntialias : QFont::NoAntialias)));
    return font;
}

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
    // they will be drawn; the bitmap reports 96 dots per inch at every scale, so the layout is
    // in logical pixels and the same at every scale.
    const double scale = DeviceScale(dc);
    const bool smooth = scale != 1.0 || (dc.font.styleStrategy() & QFont::PreferAntialias);
    const QFont font = withSmoothing(dc.font, smooth);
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
    // Drawn at the bitmap's own resolution: the font scaled by the bitmap's scale, each line
    // starting at the device pixel of its logical place.
    QFont deviceFont = font;
    // Every attribute counts as set, so that the painter draws with the very font measured
    // above instead of filling the unset ones from its device's default font.
    deviceFont.setResolveMask(QFont::AllPropertiesResolved);
    if (scale != 1.0) {
        if (font.pointSizeF() > 0) {
            deviceFont.setPointSizeF(font.pointSizeF() * scale);
        } else {
            deviceFont.setPixelSize(std::max(1, RoundToInt32(font.pixelSize() * scale)));
        }
    }
    const QFontMetrics deviceFm(deviceFont, &image);
    const auto dev = [scale](std::int64_t v) { return DeviceCoord(scale, v); };
    QPainter painter(&image);
    painter.setFont(deviceFont);
    painter.setRenderHint(QPainter::TextAntialiasing, smooth);
    const QRect imageRect = image.rect();
    const auto clampToImage = [](std::int64_t v, int hi) {
        return int(std::clamp<std::int64_t>(v, -1, std::int64_t{hi} + 1));
    };
    const QColor textColor = QColor::fromRgb(DeviceColor(dc, dc.textColor));
    const QColor backColor = QColor::fromRgb(DeviceColor(dc, dc.bkColor));
    const std::int64_t underlineThickness = DeviceThickness(scale, 1);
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
        // Glyphs at a device size come out a few pixels wider or narrower than the logical
        // layout scaled (sizes and advances are hinted at the device size): each line is
        // fitted to its scaled width, so that it fills the box it was measured into; and it
        // may reach a pixel or two lower, which the clip allows.
        const std::int64_t dx = dev(x);
        const std::int64_t dy = dev(y);
        const std::int64_t fitted = dev(x + widths[i]) - dx;
        const int deviceWidth = deviceFm.horizontalAdvance(lines[i].text);
        const double stretch =
            (scale == 1.0 || deviceWidth <= 0) ? 1.0 : double(fitted) / double(deviceWidth);
        const std::int64_t extraY =
            std::max<std::int64_t>(0, dy + deviceFm.height() - dev(y + lineHeight));
        painter.setClipping(false);
        if (clipped) {
            const int l = clampToImage(dev(rc.left), image.width());
            const int t = clampToImage(dev(rc.top), image.height());
            const int r = clampToImage(dev(rc.right), image.width());
            const int b = clampToImage(dev(rc.bottom) + extraY, image.height());
            painter.setClipRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)) & imageRect);
        }
        const int ix = int(dx);
        const int iy = int(dy);
        if (dc.bkMode == OPAQUE) {
            painter.fillRect(QRect(ix, iy, int(fitted), int(dev(y + lineHeight) - dy + extraY)),
                             backColor);
        }
        painter.setPen(textColor);
        if (stretch == 1.0) {
            painter.drawText(QPoint(ix, iy + deviceFm.ascent()), lines[i].text);
        } else {
            painter.save();
            painter.translate(ix, iy + deviceFm.ascent());
            painter.scale(stretch, 1.0);
            painter.drawText(QPoint(0, 0), lines[i].text);
            painter.restore();
        }
        for (qsizetype u : lines[i].underlined) {
            const std::int64_t ux = x + fm.horizontalAdvance(lines[i].text.left(u));
            const std::int64_t uw = fm.horizontalAdvance(lines[i].text.mid(u, 1));
            const std::int64_t uy =
                y + std::min(fm.ascent() + std::max(fm.underlinePos(), 1), lineHeight - 1);
            painter.fillRect(QRect(int(dev(ux)), int(dev(uy)), int(dev(ux + uw) - dev(ux)),
                                   int(underlineThickness)),
                             textColor);
        }
    }
    return result;
}

} // namespace morvane
