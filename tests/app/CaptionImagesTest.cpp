// The first page's captions, drawn ahead on a thread of their own: the page looks the same
// painted from them as painted by the labels, at every scale the window is used at.
#include "app/FormLabel.h"
#include "app/FormStyle.h"
#include "app/MainStatsPage.h"
#include "app/frmMain.h"

#include <QApplication>
#include <QImage>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace morvane::test {
namespace {

// The largest difference of one colour channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

TEST(CaptionImagesTest, TheFirstPageLooksTheSameDrawnFromItsCaptionImages)
{
    frmMain window;
    const std::vector<FormLabel*> labels = FormLabel::allUnder(window.picMain);
    ASSERT_GT(labels.size(), 20u);
    const double ratio = window.devicePixelRatioF();
    const bool wholeScale = wholeDeviceScale(ratio) != 0;
    for (const FormLabel* label : labels) {
        // Every caption with a text has its image at a whole scale; none has at 1.5, where
        // glyphs fall between device pixels.
        EXPECT_EQ(label->hasImage(), wholeScale && !label->text().isEmpty())
            << label->text().toStdString() << " at " << ratio;
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QImage fromImages = window.picMain->grab().toImage();
    for (FormLabel* label : labels) {
        // Painted from its image: the look it was drawn for is still the label's.
        EXPECT_EQ(label->hasImage(), wholeScale && !label->text().isEmpty())
            << label->text().toStdString();
        label->useImage(nullptr, 0);
    }
    const QImage drawn = window.picMain->grab().toImage();
    ASSERT_EQ(fromImages.size(), drawn.size());
    // Drawn apart and laid over the page, a glyph's edge may round one step away.
    EXPECT_LE(largestDifference(fromImages, drawn), 1) << "at " << ratio;
}

// A caption whose look is no longer the one its image was drawn for paints what it shows now,
// the same as a label that never had an image, and lets the image go.
TEST(CaptionImagesTest, ACaptionThatChangesIsDrawnAsItIsNow)
{
    const std::vector<std::pair<const char*, std::function<void(QLabel&)>>> changes = {
        {"a new text", [](QLabel& label) { label.setText(QStringLiteral("FRIENDSHIP")); }},
        {"enabled", [](QLabel& label) { label.setEnabled(true); }},
        {"wrapped", [](QLabel& label) { label.setWordWrap(true); }},
        {"narrower", [](QLabel& label) { label.resize(label.width() - 20, label.height()); }},
        {"another font", [](QLabel& label) { label.setFont(verdana(kWindowFontSize)); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        frmMain window;
        if (wholeDeviceScale(window.devicePixelRatioF()) == 0)
            GTEST_SKIP() << "no caption images at a fractional scale";
        auto* label = dynamic_cast<FormLabel*>(window.picMain->lblHappy);
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->hasImage());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        change(*label);
        const QImage changed = label->grab().toImage();
        EXPECT_FALSE(label->hasImage());
        label->useImage(nullptr, 0);
        EXPECT_EQ(largestDifference(changed, label->grab().toImage()), 0);
    }
}

// Another style may etch or dither a disabled caption: under it the captions draw themselves.
TEST(CaptionImagesTest, UnderAnotherStyleTheCaptionsDrawThemselves)
{
    const QString fusion = QApplication::style()->name();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    const auto restored = qScopeGuard([&fusion] { QApplication::setStyle(fusion); });
    frmMain window;
    const std::vector<FormLabel*> labels = FormLabel::allUnder(window.picMain);
    ASSERT_FALSE(labels.empty());
    for (const FormLabel* label : labels)
        EXPECT_FALSE(label->hasImage()) << label->text().toStdString();
}

} // namespace
} // namespace morvane::test
