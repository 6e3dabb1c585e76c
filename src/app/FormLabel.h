// The captions of the window's forms, and images of them made ahead on a thread of their own.
#pragma once

#include <QImage>
#include <QLabel>
#include <QRgb>
#include <QSize>
#include <QString>
#include <latch>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace morvane {

class CaptionImages;

// What a caption's pixels depend on, for a plain-text label that shows its whole box under the
// Fusion style (see FormLabel::look()): its text in the form font of that size, placed by
// `flags` in a box of `size` logical pixels, in one colour, at a whole number of device pixels
// per logical pixel.
struct CaptionLook
{
    QString text;
    double pointSize = 0;
    int flags = 0; // as QPainter::drawText takes them
    QSize size;
    QRgb color = 0;
    int scale = 1;
    int dotsPerInch = 96;

    bool operator==(const CaptionLook&) const = default;
};

// The whole number of device pixels per logical pixel at `ratio`, or 0 when it is fractional
// (glyphs then fall between device pixels, and no image can stand in for them).
int wholeDeviceScale(double ratio);

// A plain-text caption in the form font of a given size. Until its look changes, it paints
// itself from the image a CaptionImages made of it, which is the text it would draw; after
// that, as any label does.
class FormLabel : public QLabel
{
public:
    FormLabel(const QString& text, QWidget* parent, double pointSize);

    // The FormLabels under `root` (findChildren<FormLabel*> would return every label: the class
    // has no meta-object of its own).
    static std::vector<FormLabel*> allUnder(const QWidget* root);

    // How the caption would be painted now; none when an image cannot stand in for it (another
    // style than Fusion, another font than the form font, a colour that is not plain, a
    // fractional scale, a frame, margin, indent, buddy or selectable text).
    std::optional<CaptionLook> look() const;

    // Paints from image `index` of `images` while the look is the one it was made for.
    void useImage(std::shared_ptr<const CaptionImages> images, std::size_t index);
    bool hasImage() const { return m_images != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_pointSize;
    std::shared_ptr<const CaptionImages> m_images;
    std::size_t m_index = 0;
};

// Images of captions, drawn on a thread of its own from the moment it is made, as the window's
// first paint would draw them: the thread makes its own font engines and glyphs, so that the
// first paint only copies pixels. The thread ends before the object goes.
class CaptionImages
{
public:
    explicit CaptionImages(std::vector<CaptionLook> looks);
    ~CaptionImages();
    CaptionImages(const CaptionImages&) = delete;
    CaptionImages& operator=(const CaptionImages&) = delete;

    // Gives every FormLabel under `root` whose look allows it an image of itself; the labels
    // keep the images they use.
    static void makeFor(QWidget* root);

    const CaptionLook& look(std::size_t index) const { return m_looks[index]; }
    // Waits for the images the first time.
    const QImage& image(std::size_t index) const;

    // Draws a caption as a label of that look draws it, into a transparent image.
    static QImage draw(const CaptionLook& look);

private:
    std::vector<CaptionLook> m_looks;
    std::vector<QImage> m_images;
    mutable std::latch m_drawn{1};
    std::thread m_thread;
};

} // namespace morvane
