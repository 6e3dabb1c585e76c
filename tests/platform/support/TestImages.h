// Image files made in memory for tests of pictures and picture painting.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <initializer_list>

namespace morvane::testing_support {

// The bytes of `image` written as a file of `format` ("bmp", "ico").
inline QByteArray imageFile(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

// A width x height image filled with `fill`, with single pixels set as listed.
struct PixelSet
{
    int x, y;
    QRgb color;
};
inline QImage solidImage(int width, int height, QRgb fill, std::initializer_list<PixelSet> set = {})
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    for (const PixelSet& p : set) {
        image.setPixel(p.x, p.y, p.color);
    }
    return image;
}

// A 1 x 1 GIF whose one pixel is red. Qt reads GIF but does not write it.
inline QByteArray redPixelGif()
{
    static const unsigned char bytes[] = {'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01,
                                          0x00, 0x80, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00,
                                          0x00, ',',  0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
                                          0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, ';'};
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

} // namespace morvane::testing_support
