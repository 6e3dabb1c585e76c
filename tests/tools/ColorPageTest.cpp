// The colour page: reading typed colour values, the swatches, and applying only what was edited.
#include "DesignerTestSupport.h"
#include "OleColorText.h"
#include "StandardColorPage.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using testing_support::RecordedServices;

// Checks the two colour text functions on their own, then the colour page. The page fills a box
// and a swatch per colour from the strip, takes values typed into a box or picked through a
// swatch, and holds them until ApplyChanges writes the edited ones back. The recorded services
// answer the colour chooser and collect the messages, so no test waits for a user. Colours carry
// red in the low byte, as RGB() packs them.
TEST(OleColorText, ReadsRgbValuesAndSystemColoursThatResolve)
{
    // Hex and decimal text give the same value: 14215660 is 0x00D8E9EC. The signed -2147483630 has
    // the same 32 bits as 0x80000012, whereas -1 has all bits set, including those between the
    // index and the marker.
    const struct
    {
        const char* text;
        std::optional<OleColor> value;
    } cases[] = {
        {"0x00D8E9EC", 0x00D8E9ECu},  {"0xff00ff", 0x00FF00FFu},
        {"14215660", 14215660u},      {" 0x8000000F ", 0x8000000Fu},
        {"-2147483630", 0x80000012u}, // as a stored layout keeps a system colour
        {"0x80000063", std::nullopt}, // no system colour 99
        {"0x80010012", std::nullopt}, // bits between the index and the marker
        {"0x01000000", std::nullopt}, // neither RGB nor system colour
        {"-1", std::nullopt},         {"red", std::nullopt},
        {"0x", std::nullopt},         {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadOleColorText(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(OleColorText, FormatsEightHexDigitsThatReadBack)
{
    for (const OleColor c : {0x00D8E9ECu, 0x80000012u, 0u, 0x00FFFFFFu}) {
        const QString text = FormatOleColor(c);
        // Ten characters are "0x" and eight digits, so even 0 is padded in full.
        EXPECT_EQ(text.size(), 10);
        EXPECT_EQ(ReadOleColorText(text), c) << text.toStdString();
    }
    EXPECT_EQ(FormatOleColor(0x00D8E9ECu).toStdString(), "0x00D8E9EC");
}

class ColorPage : public testing::Test
{
protected:
    void SetUp() override
    {
        testing_support::loadMainWindowLayout(strip);
        page.SelectionChanged(strip);
    }

    static constexpr int kBackColor = 0;
    static constexpr int kForeColor = 1;
    static constexpr int kForeColorHot = 3;
    static constexpr int kMaskColor = 5;

    // Declared before the page, so the services and the strip still exist while the page is being
    // destroyed.
    RecordedServices answers;
    xpBrennTab strip;
    StandardColorPage page{answers.services()};
};

TEST_F(ColorPage, ShowsTheStripsColoursUnchanged)
{
    EXPECT_EQ(page.valueBox(kBackColor).text().toStdString(), "0x00D8E9EC");
    EXPECT_EQ(page.valueBox(kForeColor).text().toStdString(), "0x80000012");
    EXPECT_EQ(page.valueBox(kMaskColor).text().toStdString(), "0x00FF00FF");
    EXPECT_EQ(page.swatch(kMaskColor).icon().pixmap(32, 14).toImage().pixel(4, 4),
              qRgb(255, 0, 255));
    EXPECT_EQ(page.swatch(kForeColor).icon().pixmap(32, 14).toImage().pixel(4, 4),
              qRgb(0, 0, 0)); // the button-text system colour, resolved
    EXPECT_FALSE(page.Changed());
}

TEST_F(ColorPage, AppliesOnlyTheColoursEdited)
{
    page.valueBox(kForeColorHot).setText(QStringLiteral("0x8000000F"));
    // Setting a line edit's text from code emits no editingFinished, so the test commits the box
    // by hand.
    ASSERT_TRUE(page.valueBox_Commit(kForeColorHot));
    answers.colour = QColor(1, 2, 3);
    page.swatch(kMaskColor).click();
    EXPECT_EQ(answers.colourQuestions, 1);
    // QColor(1, 2, 3) has red 1, which lands in the low byte: 0x00030201.
    EXPECT_EQ(page.valueBox(kMaskColor).text().toStdString(), "0x00030201");
    EXPECT_TRUE(page.Changed());
    // Attached after both edits, so it records only what ApplyChanges sets.
    QSignalSpy notified(&strip, &xpBrennTab::PropertyChanged);

    ASSERT_TRUE(page.ApplyChanges());

    EXPECT_EQ(strip.ForeColorHot(), 0x8000000Fu);
    EXPECT_EQ(strip.MaskColor(), RGB(1, 2, 3));
    ASSERT_EQ(notified.size(), 2);
    EXPECT_EQ(notified[0][0].toString().toStdString(), "ForeColorHot");
    EXPECT_EQ(notified[1][0].toString().toStdString(), "MaskColor");
}

TEST_F(ColorPage, ACancelledChooserChangesNothing)
{
    // A reset optional stands for a chooser closed without a choice.
    answers.colour.reset();
    page.swatch(kBackColor).click();
    EXPECT_EQ(answers.colourQuestions, 1);
    EXPECT_EQ(page.colorOf(kBackColor), 0x00D8E9ECu);
    EXPECT_FALSE(page.Changed());
}

TEST_F(ColorPage, AValueThatIsNoColourIsReportedAndPutBack)
{
    page.valueBox(kForeColor).setText(QStringLiteral("0x80000063"));
    QSignalSpy notified(&strip, &xpBrennTab::PropertyChanged);

    // The text was not committed first, so ApplyChanges itself has to read the box and refuse it.
    EXPECT_FALSE(page.ApplyChanges());

    EXPECT_TRUE(notified.isEmpty());
    EXPECT_EQ(strip.ForeColor(), 0x80000012u);
    EXPECT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(page.valueBox(kForeColor).text().toStdString(), "0x80000012");
    EXPECT_FALSE(page.Changed());
}

} // namespace
} // namespace morvane
