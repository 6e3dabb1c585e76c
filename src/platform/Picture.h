// A picture object: a bitmap or an icon, loaded from the bytes of a BMP, GIF, JPEG or ICO file,
// with its size kept in whole HIMETRIC units (hundredths of a millimetre) as picture objects do.
#pragma once

#include "platform/GdiObjects.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

namespace morvane {

class Picture
{
public:
    enum class Type : int
    {
        Bitmap = 1,
        Icon = 3
    }; // the picture type numbers of picture objects

    // None when the bytes are no image of those formats, or one too large to hold.
    static std::shared_ptr<const Picture> fromData(const QByteArray& fileBytes);
    static std::shared_ptr<const Picture> fromFile(const QString& path);

    Type type() const { return m_type; }
    // The pixels as a bitmap (for an icon too, although drawing only paints bitmaps).
    const BitmapHandle& handle() const { return m_bitmap; }
    std::int32_t width() const { return m_width; }   // HIMETRIC
    std::int32_t height() const { return m_height; } // HIMETRIC
    // The file bytes the picture was made from: what stored settings keep of it.
    const QByteArray& fileData() const { return m_fileData; }

private:
    Picture() = default;

    Type m_type = Type::Bitmap;
    BitmapHandle m_bitmap;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    QByteArray m_fileData;
};

// Pixels to whole HIMETRIC units (rounded, ties to even) and back (not rounded), at `dpi` pixels
// per inch; a standard screen has 96. A 16-pixel side is 423 units, which is 15.99 pixels.
std::int32_t PixelsToHimetric(std::int32_t pixels, int dpi = 96);
float HimetricToPixels(std::int32_t himetric, int dpi = 96);

} // namespace morvane
