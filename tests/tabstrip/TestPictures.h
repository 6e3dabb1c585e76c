// Tab pictures made by the tests themselves: image bytes in a file format, turned into picture
// objects the way a stored layout's pictures are.
#pragma once

#include "platform/Picture.h"
#include "support/TestImages.h"

#include <QImage>
#include <functional>
#include <stdexcept>

namespace morvane::testing_support {

// A width x height picture whose pixel (x, y) is colour(x, y), stored as `format` ("BMP",
// "ICO").
inline std::shared_ptr<const Picture> makePicture(int width, int height,
                                                  const std::function<QRgb(int, int)>& colour,
                                                  const char* format = "BMP")
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, colour(x, y));
        }
    }
    const QByteArray bytes = imageFile(image, format);
    if (bytes.isEmpty()) {
        throw std::runtime_error("cannot encode a test picture");
    }
    auto picture = Picture::fromData(bytes);
    if (!picture) {
        throw std::runtime_error("cannot load a test picture");
    }
    return picture;
}

inline std::shared_ptr<const Picture> makeBitmapPicture(int width, int height)
{
    return makePicture(width, height, [](int, int) { return qRgb(10, 120, 30); });
}

} // namespace morvane::testing_support
