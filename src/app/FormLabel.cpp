#include "FormLabel.h"

#include "FormStyle.h"

#include <QPainter>
#include <QPen>
#include <QStyle>
#include <cmath>
#include <cstring>

namespace morvane {

FormLabel::FormLabel(const QString& text, QWidget* parent, double pointSize)
    : QLabel(text, parent), m_pointSize(pointSize)
{
    setTextFormat(Qt::PlainText);
    setFont(verdana(pointSize));
}

std::vector<FormLabel*> FormLabel::allUnder(const QWidget* root)
{
    std::vector<FormLabel*> labels;
    for (QLabel* child : root->findChildren<QLabel*>()) {
        if (auto* label = dynamic_cast<FormLabel*>(child))
            labels.push_back(label);
    }
    return labels;
}

int wholeDeviceScale(double ratio)
{
    const long scale = std::lround(ratio);
    return scale >= 1 && ratio == double(scale) ? int(scale) : 0;
}

// What QLabel's own painting depends on for plain text that shows its whole box (no frame,
// margin, indent, buddy or text selection): the style draws the text in the contents
// rectangle, in the brush of the label's foreground role (of the palette's group for its
// state), by the label's alignment, word wrapping and tab expansion, left to right. Fusion, the
// style the forms are drawn in, draws it as that plain text; another style may etch or dither
// a disabled caption, so there the label draws itself.
std::optional<CaptionLook> FormLabel::look() const
{
    const QString shown = text();
    if (std::strcmp(style()->metaObject()->className(), "QFusionStyle") != 0 ||
        textFormat() != Qt::PlainText || shown.isEmpty() || shown.isRightToLeft() ||
        contentsRect() != rect() || margin() != 0 || indent() > 0 || buddy() != nullptr ||
        (textInteractionFlags() & ~Qt::LinksAccessibleByMouse) != 0 ||
        font() != verdana(m_pointSize))
        return std::nullopt;
    const int scale = wholeDeviceScale(devicePixelRatioF());
    if (scale == 0)
        return std::nullopt;
    const QBrush brush = palette().brush(foregroundRole());
    if (brush.style() != Qt::SolidPattern)
        return std::nullopt;
    int flags = int(alignment()) | Qt::TextExpandTabs | Qt::TextForceLeftToRight;
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    return CaptionLook{shown, m_pointSize,  flags, contentsRect().size(), brush.color().rgba(),
                       scale, logicalDpiY()};
}

void FormLabel::useImage(std::shared_ptr<const CaptionImages> images, std::size_t index)
{
    m_images = std::move(images);
    m_index = index;
}

void FormLabel::paintEvent(QPaintEvent* event)
{
    if (m_images) {
        if (const auto now = look(); now && *now == m_images->look(m_index)) {
            QPainter painter(this);
            painter.drawImage(contentsRect().topLeft(), m_images->image(m_index));
            return;
        }
        m_images.reset(); // the caption changed: drawn as it is from now on
    }
    QLabel::paintEvent(event);
}

CaptionImages::CaptionImages(std::vector<CaptionLook> looks)
    : m_looks(std::move(looks)), m_images(m_looks.size()), m_thread([this] {
          for (std::size_t i = 0; i < m_looks.size(); ++i)
              m_images[i] = draw(m_looks[i]);
          m_drawn.count_down();
      })
{}

CaptionImages::~CaptionImages()
{
    m_thread.join();
}

void CaptionImages::makeFor(QWidget* root)
{
    std::vector<FormLabel*> labels;
    std::vector<CaptionLook> looks;
    for (FormLabel* label : FormLabel::allUnder(root)) {
        if (auto look = label->look()) {
            labels.push_back(label);
            looks.push_back(std::move(*look));
        }
    }
    if (looks.empty())
        return;
    const auto images = std::make_shared<const CaptionImages>(std::move(looks));
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i]->useImage(images, i);
}

const QImage& CaptionImages::image(std::size_t index) const
{
    m_drawn.wait();
    return m_images[index];
}

QImage CaptionImages::draw(const CaptionLook& look)
{
    QImage image(look.size * look.scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(look.scale);
    // The label's own resolution, so that the font's point size comes out in the same pixels.
    const int dotsPerMeter = int(std::lround(look.dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(verdana(look.pointSize));
    painter.setPen(QPen(QColor::fromRgba(look.color)));
    painter.drawText(QRect(QPoint(0, 0), look.size), look.flags, look.text);
    return image;
}

} // namespace morvane
