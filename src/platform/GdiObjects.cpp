#include "platform/GdiObjects.h"

namespace morvane {

PenHandle CreatePen(int style, std::int32_t width, ColorRef color)
{
    return std::make_shared<const PenObject>(PenObject{style, width, color & 0xFFFFFFu});
}

BrushHandle CreateSolidBrush(ColorRef color)
{
    return std::make_shared<const BrushObject>(BrushObject{color & 0xFFFFFFu});
}

BitmapHandle CreateBitmapFromImage(const QImage& image)
{
    if (image.isNull()) {
        return nullptr;
    }
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->pixels = image.convertToFormat(QImage::Format_RGB32);
    return bitmap;
}

BitmapHandle CreateBitmap(std::int32_t width, std::int32_t height, int planes, int bitsPerPixel)
{
    if (planes != 1 || bitsPerPixel != 1 || width <= 0 || height <= 0 || width > kMaxBitmapSide ||
        height > kMaxBitmapSide) {
        return nullptr;
    }
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->pixels = QImage(width, height, QImage::Format_RGB32);
    if (bitmap->pixels.isNull()) {
        return nullptr;
    }
    bitmap->pixels.fill(0xFF000000u);
    bitmap->monochrome = true;
    return bitmap;
}

} // namespace morvane
