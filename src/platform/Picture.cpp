/*
 * Decodes the bytes of an image file into a picture and converts between pixels and HIMETRIC, 2540
 * units to the inch. fromFile reads the file and leaves the rest to fromData, which takes the type
 * from the detected format, checks the size, decodes, and keeps the original bytes beside the
 * pixels. An unsupported format, an oversized image or a failed decode gives null.
 */
#include "platform/Picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <cstdlib>

namespace morvane {

std::int32_t PixelsToHimetric(std::int32_t pixels, int dpi)
{
    if (dpi <= 0) {
        return 0;
    }
    // Exact integer arithmetic, so that halves are seen as halves.
    const std::int64_t num = std::int64_t{pixels} * 2540;
    std::int64_t q = num / dpi;
    const std::int64_t r = num % dpi;
    const std::int64_t twice = 2 * std::llabs(r);
    // 12 pixels at 96 dpi are 317.5 units, and the odd 317 goes to 318; 36 pixels are 952.5 and
    // stay at the even 952. Division truncates towards zero, so a negative result steps down.
    if (twice > dpi || (twice == dpi && (q % 2) != 0)) {
        q += (num < 0) ? -1 : 1;
    }
    return static_cast<std::int32_t>(q);
}

float HimetricToPixels(std::int32_t himetric, int dpi)
{
    return static_cast<float>(double(himetric) * dpi / 2540.0);
}

std::shared_ptr<const Picture> Picture::fromData(const QByteArray& fileBytes)
{
    QBuffer buffer;
    buffer.setData(fileBytes);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    QImageReader reader(&buffer);
    const QByteArray format = reader.format().toLower();
    Type type;
    if (format == "bmp" || format == "gif" || format == "jpeg" || format == "jpg") {
        type = Type::Bitmap;
    } else if (format == "ico") {
        type = Type::Icon;
    } else {
        return nullptr;
    }
    // Refuses a huge image before its pixels are decoded; when the size is not known in advance,
    // the check after reading catches it.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxBitmapSide || size.height() > kMaxBitmapSide)) {
        return nullptr;
    }
    const QImage image = reader.read();
    if (image.isNull() || image.width() > kMaxBitmapSide || image.height() > kMaxBitmapSide) {
        return nullptr;
    }
    std::shared_ptr<Picture> picture(new Picture);
    picture->m_type = type;
    picture->m_bitmap = CreateBitmapFromImage(image);
    picture->m_width = PixelsToHimetric(image.width());
    picture->m_height = PixelsToHimetric(image.height());
    picture->m_fileData = fileBytes;
    return picture;
}

std::shared_ptr<const Picture> Picture::fromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    return fromData(file.readAll());
}

} // namespace morvane
