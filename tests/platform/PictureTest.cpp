/*
 * Checks the conversion between pixels and himetric units and the loading of pictures from bytes.
 * Helpers encode small images in memory, Picture::fromData reads them, and the result must show
 * the right type, size, pixels and file bytes. Input that cannot be loaded gives a null pointer.
 */
#include "platform/Picture.h"

#include "support/TestImages.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using testing_support::imageFile;
using testing_support::solidImage;

TEST(PictureTest, HimetricKeepsWholeUnitsAndRoundsTiesToEven)
{
    struct Case
    {
        std::int32_t pixels, himetric;
    };
    // 12 pixels are exactly 317.5 units; 16 are 423.33.
    for (const Case& c :
         {Case{0, 0}, Case{1, 26}, Case{12, 318}, Case{16, 423}, Case{24, 635}, Case{-12, -318}}) {
        // At 96 pixels per inch one pixel is 2540 / 96 = 26.46 units, kept as 26.
        EXPECT_EQ(PixelsToHimetric(c.pixels), c.himetric) << c.pixels;
    }
    // The way back is fractional and does not undo the rounding: 16 pixels became 423 units, which
    // give 423 x 96 / 2540 = 15.987. The optional second argument is the resolution.
    EXPECT_NEAR(HimetricToPixels(423), 15.9874f, 1e-4f);
    EXPECT_FLOAT_EQ(HimetricToPixels(635), 24.0f);
    EXPECT_NEAR(HimetricToPixels(423, 120), 19.984f, 1e-3f);
}

TEST(PictureTest, LoadsBitmapsIconsAndGifs)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        Picture::Type type;
        int widthPx, heightPx;
        QRgb pixel00;
    };
    const Case cases[] = {
        {"bmp", imageFile(solidImage(16, 24, 0xFF102030u), "bmp"), Picture::Type::Bitmap, 16, 24,
         0xFF102030u},
        {"ico", imageFile(solidImage(16, 16, 0xFF00FF00u), "ico"), Picture::Type::Icon, 16, 16,
         0xFF00FF00u},
        {"gif", testing_support::redPixelGif(), Picture::Type::Bitmap, 1, 1, 0xFFFF0000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto picture = Picture::fromData(c.bytes);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->type(), c.type);
        // The picture reports himetric units while its handle holds pixels: 16 pixels read as 423
        // here.
        EXPECT_EQ(picture->width(), PixelsToHimetric(c.widthPx));
        EXPECT_EQ(picture->height(), PixelsToHimetric(c.heightPx));
        ASSERT_NE(picture->handle(), nullptr);
        EXPECT_FALSE(picture->handle()->monochrome);
        EXPECT_EQ(picture->handle()->pixels.size(), QSize(c.widthPx, c.heightPx));
        EXPECT_EQ(picture->handle()->pixels.pixel(0, 0), c.pixel00);
        // The bytes are kept as they were given.
        EXPECT_EQ(picture->fileData(), c.bytes);
    }
}

TEST(PictureTest, RefusesWhatIsNoPictureOfThoseFormats)
{
    EXPECT_EQ(Picture::fromData(QByteArray()), nullptr);
    // The right first two letters are not enough; the rest must decode as well.
    EXPECT_EQ(Picture::fromData(QByteArrayLiteral("BM not really a bitmap")), nullptr);
    // This is a well-formed image, so it is refused for its format alone.
    EXPECT_EQ(Picture::fromData(imageFile(solidImage(4, 4, 0xFFFFFFFFu), "png")), nullptr);
    EXPECT_EQ(Picture::fromFile(QStringLiteral("/nonexistent/picture.bmp")), nullptr);
}

} // namespace
} // namespace morvane
